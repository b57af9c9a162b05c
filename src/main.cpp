/*
 * Calls CatchInterruptions before Run starts; Run's result becomes the exit status.
 */
#include "platform/platform.h"
#include "run/run.h"

int main(int argc, char** argv) {
  scrivel::platform::CatchInterruptions();
  return scrivel::Run(scrivel::SystemContext(argc, argv));
}
