#pragma once

// qMain: the program's main function. Prepares the process before and
// after the application object exists, registers the document object types,
// runs a headless command-line mode when one is named (its result is the exit
// code), or shows the GPU canvas smoke window when VORN_CANVAS_TEST asks for
// it, and otherwise takes the interactive road: settings, graphics backend,
// crash reporting, hang watchdog, disclaimer, splash, the file to open (under
// a crash guard), the main window, the event loop and an orderly shutdown.
int qMain(int argc, char **argv);
