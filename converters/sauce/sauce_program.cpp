#include "converters/sauce/sauce_program.h"

#include "converters/common/converter_program.h"

namespace converters::sauce {

int Ejecutar(int argc, char* argv[]) { return EjecutarConvertidor(argc, argv, "TransVantelSauce"); }

}  // namespace converters::sauce
