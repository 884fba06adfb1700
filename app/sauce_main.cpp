// TransVantelSauce: converter between Sauce XML and the exchange tables.
#include "converters/sauce/sauce_program.h"

int main(int argc, char* argv[]) { return converters::sauce::Ejecutar(argc, argv); }
