// lexorin-mkdat: builds a Lexorin data file from the WordNet and GCIDE packages of the system.
#include "MkdatCommand.h"

#include <iostream>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    return lexorin::mkdat::RunMkdat(arguments, std::cout, std::cerr);
}
