// Shows one message box titled "Scrivel" with the first argument as its text,
// then prints "closed": tests drive the real window with it.
#include <cstdio>
#include <string>

#include "platform/platform.h"

int main(int argc, char** argv) {
  const std::string text = argc > 1 ? argv[1] : "";
  scrivel::platform::ShowMessage("Scrivel", text);
  std::puts("closed");
  return 0;
}
