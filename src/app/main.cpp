/*
 * Starts the program: platform setup first, then the single-instance guard held around the whole
 * of ProgramMain.
 */
#include "app/program_main.h"
#include "app/single_instance.h"
#include "platform/application.h"
#include "platform/forms.h"

int main(int argc, char** argv) {
  platform::KeepDevicePixels();
  platform::InitApplication(argc, argv);
  InitSingleInstance();
  const int code = ProgramMain();
  ReleaseSingleInstance();
  return code;
}
