#include "run/run.h"

int main(int argc, char** argv) { return scrivel::Run(scrivel::SystemContext(argc, argv)); }
