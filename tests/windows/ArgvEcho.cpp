// A child for the process tests: writes the arguments it received (each as "<length>:<text>\n")
// into <file>, waits <sleepMs>, writes "<file>.done" and exits with <exitCode>.
//
//   argv-echo <file> <exitCode> <sleepMs> [arguments...]

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

int main(int argc, char** argv) {
    if (argc < 4)
        return 64;
    {
        std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
        for (int i = 4; i < argc; ++i) {
            const std::string arg = argv[i];
            out << arg.size() << ':' << arg << '\n';
        }
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(std::atoi(argv[3])));
    std::ofstream(std::string(argv[1]) + ".done") << "done\n";
    return std::atoi(argv[2]);
}
