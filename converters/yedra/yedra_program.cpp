#include "converters/yedra/yedra_program.h"

#include "converters/common/converter_program.h"

namespace converters::yedra {

int Ejecutar(int argc, char* argv[]) { return EjecutarConvertidor(argc, argv, "TransVantelYedra"); }

}  // namespace converters::yedra
