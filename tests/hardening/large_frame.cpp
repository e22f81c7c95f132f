// What the flags are seen in: a frame larger than a page, which the stack
// clash protection probes page by page on the way in, and a copy of a
// length known only at run time, which _FORTIFY_SOURCE checks against the
// buffer: an argument that does not fit ends the program.
#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
  char text[3 * 4096];
  std::strcpy(text, argc > 1 ? argv[1] : "");
  std::puts(text);
  return 0;
}
