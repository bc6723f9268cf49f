// A library that loads but offers no class factory.
extern "C" __attribute__((visibility("default"))) int NotAComponent() {
  return 0;
}
