#include "services/generation_weights.h"

namespace shell {

// The settings' defaults.
int PesoHuecos = 50, PesoProhib = 20, PesoPrefer = 10, PesoPonder = 5, PesoAlter = 50;

}  // namespace shell
