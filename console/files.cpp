// Numbered file channels, as BASIC's OPEN … AS #n. A file is read whole when it is opened:
// the suite reads only small files (the installation file, fonts, a picture).

#include <fstream>
#include <system_error>

#include "console/machine.h"
#include "drives/drive_map.h"

using console::EnterOperation;
using console::Machine;

namespace {

constexpr size_t kMaxFileBytes = 64u << 20;

std::string ChannelText(int channel) { return " #" + std::to_string(channel); }

// Opens the file into the channel; on failure returns the message that tells why.
std::string OpenChannel(Machine& m, std::string_view dos_path, FileMode mode, int channel) {
    if (channel < 1 || channel > 255)
        return "Número de canal no válido:"_cp850.data() + ChannelText(channel);
    if (m.channels.count(channel))
        return "El canal"_cp850.data() + ChannelText(channel) + " ya está abierto"_cp850.data();
    drives::DriveMap& drives = drives::DriveMap::Get();
    auto location = drives.Locate(dos_path);
    if (!location) return drives::MessageFor(location.error());
    std::string dos_text = drives::DriveMap::ToDosText(*location);
    auto host = drives.ToHost(*location);
    if (!host) return drives::MessageFor(host.error());
    std::error_code error;
    if (!std::filesystem::is_regular_file(*host, error))
        return drives::MessageFor({drives::ErrorCode::FileNotFound, dos_text});
    auto size = std::filesystem::file_size(*host, error);
    if (error || size > kMaxFileBytes)
        return "El archivo "_cp850.data() + dos_text + " es demasiado grande"_cp850.data();
    std::ifstream in(*host, std::ios::binary);
    console::Channel opened{mode, dos_text, std::vector<uint8_t>(size), 0};
    if (!in.read(reinterpret_cast<char*>(opened.data.data()), std::streamsize(size)))
        return "No se puede leer el archivo "_cp850.data() + dos_text;
    m.channels[channel] = std::move(opened);
    return {};
}

console::Channel& ChannelFor(Machine& m, int channel, FileMode mode) {
    auto it = m.channels.find(channel);
    if (it == m.channels.end())
        m.Fail("El canal"_cp850.data() + ChannelText(channel) + " no está abierto"_cp850.data());
    if (it->second.mode != mode)
        m.Fail("El canal"_cp850.data() + ChannelText(channel) +
               " está abierto en otro modo"_cp850.data());
    return it->second;
}

}  // namespace

void OpenFile(std::string_view dos_path, FileMode mode, int channel) {
    Machine& m = EnterOperation();
    std::string failure = OpenChannel(m, dos_path, mode, channel);
    if (!failure.empty()) m.Fail(failure);
}

bool TryOpenFile(std::string_view dos_path, FileMode mode, int channel) {
    return OpenChannel(EnterOperation(), dos_path, mode, channel).empty();
}

// The next field of a text file: up to a comma or the end of the line (CR LF, or LF alone).
// A Ctrl+Z ends the text, as on DOS.
std::string ReadField(int channel) {
    Machine& m = EnterOperation();
    console::Channel& file = ChannelFor(m, channel, FileMode::Lines);
    auto& data = file.data;
    size_t& pos = file.position;
    if (pos >= data.size() || data[pos] == 0x1A)
        m.Fail("Lectura más allá del final del archivo "_cp850.data() + file.dos_path);
    std::string field;
    while (pos < data.size() && data[pos] != 0x1A) {
        char c = char(data[pos++]);
        if (c == ',') break;
        if (c == '\n') break;
        if (c == '\r') {
            if (pos < data.size() && data[pos] == '\n') ++pos;
            break;
        }
        field += c;
    }
    return field;
}

size_t ReadBytes(int channel, std::span<uint8_t> out) {
    Machine& m = EnterOperation();
    console::Channel& file = ChannelFor(m, channel, FileMode::Bytes);
    size_t count = std::min(out.size(), file.data.size() - file.position);
    std::copy_n(file.data.begin() + file.position, count, out.begin());
    file.position += count;
    return count;
}

bool ReadRecord(int channel, int64_t record_number, int16_t& value) {
    Machine& m = EnterOperation();
    console::Channel& file = ChannelFor(m, channel, FileMode::Records);
    if (record_number < 1 || uint64_t(record_number) > file.data.size() / 2) return false;
    size_t at = size_t(record_number - 1) * 2;
    value = int16_t(file.data[at] | (file.data[at + 1] << 8));
    return true;
}

int64_t FileLength(int channel) {
    Machine& m = EnterOperation();
    auto it = m.channels.find(channel);
    if (it == m.channels.end())
        m.Fail("El canal"_cp850.data() + ChannelText(channel) + " no está abierto"_cp850.data());
    return int64_t(it->second.data.size());
}

void CloseAllFiles() { EnterOperation().channels.clear(); }
