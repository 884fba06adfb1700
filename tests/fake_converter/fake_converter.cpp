// A stand-in converter for the wizards' tests: records its arguments and
// working folder in "fake_converter.txt" of its working folder, waits
// FAKE_CONVERTER_DELAY_MS milliseconds, then writes FAKE_CONVERTER_VALUE as
// the hand-shake answer into Tesaluma.ini of its working folder. Without a
// value it only waits (a converter whose user never finishes).
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "platform/core/ini_file.h"

int main(int argc, char* argv[]) {
  {
    std::ofstream registro("fake_converter.txt");
    registro << std::filesystem::current_path().string() << "\n";
    for (int i = 1; i < argc; ++i) registro << argv[i] << "\n";
  }
  const char* espera = std::getenv("FAKE_CONVERTER_DELAY_MS");
  const char* valor = std::getenv("FAKE_CONVERTER_VALUE");
  std::this_thread::sleep_for(std::chrono::milliseconds(espera ? std::atoi(espera) : 0));
  if (!valor) {
    std::this_thread::sleep_for(std::chrono::seconds(120));
    return 0;
  }
  platform::IniFile ini("Tesaluma.ini");
  return ini.writeInteger("Transformadores", "Transformado", std::atoi(valor)) ? 0 : 1;
}
