// TransVantelYedra: converter between Yedra XML and the exchange tables.
#include "converters/yedra/yedra_program.h"

int main(int argc, char* argv[]) { return converters::yedra::Ejecutar(argc, argv); }
