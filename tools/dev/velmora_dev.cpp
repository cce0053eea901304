#include <cstdio>
#include <cstring>

namespace {

int usage() {
    printf("usage: velmora-dev COMMAND [ARGS]\n");
    return 2;
}

}  // namespace

int main(int argc, char**) {
    if (argc < 2) return usage();
    return usage();
}
