/*
 * Passes the arguments after the program's name to Commands::run and exits with its result.
 */
#include "runtime/Commands.h"

int main(int argc, char** argv)
{
    return lumvane::runtime::Commands::run({argv + 1, argv + argc});
}
