/*
 * Passes control to RunDemo and returns its exit code.
 */
#include "entry.h"

int main() {
    return tamblor::RunDemo();
}
