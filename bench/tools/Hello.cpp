// The yardstick of the cold start: a hello world linked as lettrail-sim is, so what it takes to
// start is what loading the same shared libraries costs before the game runs a line.

#include <cstdio>

int main() {
    std::puts("hello");
    return 0;
}
