// The program of the links-alone check (tests/CMakeLists.txt): it uses
// nothing, while the whole of one area's library is linked in beside it.
int main() { return 0; }
