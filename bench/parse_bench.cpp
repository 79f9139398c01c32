// The floor for reading a file: pugixml's in-place parse of its bytes, nothing built from it.
// Usage: parse_bench FILE
#include <pugixml.hpp>

#include <cstdio>
#include <fstream>
#include <memory>
#include <vector>

int main(int argc, char *argv[])
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: parse_bench FILE\n");
        return 2;
    }
    std::ifstream file(argv[1], std::ios::binary | std::ios::ate);
    std::vector<char> bytes(file ? std::size_t(file.tellg()) : 0);
    file.seekg(0);
    if (!file || !file.read(bytes.data(), std::streamsize(bytes.size()))) {
        std::fprintf(stderr, "parse_bench: cannot read %s\n", argv[1]);
        return 1;
    }
    pugi::xml_document document;
    const pugi::xml_parse_result parsed =
        document.load_buffer_inplace(bytes.data(), bytes.size(), pugi::parse_default | pugi::parse_comments);
    if (!parsed) {
        std::fprintf(stderr, "parse_bench: %s at offset %lld\n", parsed.description(),
                     static_cast<long long>(parsed.offset));
        return 1;
    }
    return 0;
}
