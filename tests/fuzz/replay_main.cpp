// Runs a fuzz target over given files and folders (every file beneath a
// folder, in name order), once each, without the fuzzing engine: the test
// build uses it to replay the seeds, so that the targets keep building with
// the readers they call and every seed still goes through its reader clean
// under the sanitizers.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

bool Reproducir(const std::filesystem::path& ruta) {
  std::ifstream in(ruta, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "cannot read %s\n", ruta.c_str());
    return false;
  }
  std::vector<uint8_t> datos((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  LLVMFuzzerTestOneInput(datos.data(), datos.size());
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  namespace fs = std::filesystem;
  int hechos = 0;
  for (int i = 1; i < argc; ++i) {
    fs::path raiz(argv[i]);
    std::vector<fs::path> rutas;
    if (fs::is_directory(raiz)) {
      for (const auto& e : fs::recursive_directory_iterator(raiz))
        if (e.is_regular_file()) rutas.push_back(e.path());
      std::sort(rutas.begin(), rutas.end());
    } else {
      rutas.push_back(raiz);
    }
    if (rutas.empty()) {
      std::fprintf(stderr, "no inputs in %s\n", argv[i]);
      return 1;
    }
    for (const auto& r : rutas) {
      if (!Reproducir(r)) return 1;
      ++hechos;
    }
  }
  std::printf("%d inputs replayed\n", hechos);
  return hechos > 0 ? 0 : 1;
}
