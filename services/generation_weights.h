#pragma once
// The five weights of advanced generation's valuation (0..100 each), kept
// once for the whole program, below the layers that use them: the settings
// files store them, the generation dialog takes them from the current weight
// set (confgen.DBF) and the search values its combinations with them
// (generation::PesoHuecos ... name these same globals).

namespace shell {

extern int PesoHuecos;  // teachers' gap hours (field HUECOS)
extern int PesoProhib;  // hours on prohibited cells (PROHIB)
extern int PesoPrefer;  // hours on avoid-if-possible cells (PREFER)
extern int PesoPonder;  // ponderación failures (PONDER)
extern int PesoAlter;   // alternation shortfall (ALTER)

}  // namespace shell
