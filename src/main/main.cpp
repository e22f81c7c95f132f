/*
 * Passes every argument except the program's name to app::Main.
 */
#include "main/app.h"

int main(int argc, char** argv) { return app::Main({argv + 1, argv + argc}); }
