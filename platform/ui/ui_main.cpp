// The program's entry point: the class library's start-up code runs the application object.
#include "platform/ui/win_app.h"

int main(int argc, char* argv[]) {
  return AfxWinMain(argc, argv);
}
