#pragma once
// The format's limits measured on the map as the save would write it: the
// 65535-byte file (every offset is 16 bits), the 65535-square grid and the
// 255 enemies of the count byte. Every edit is checked against them where it
// is made: an edit that would take the map past a limit, or further past one
// it is already over, changes nothing and says why.
#include <cstddef>
#include <cstdint>
#include <string>

struct MapFile;

struct MapMeasure {
    size_t file_bytes = 0;    // the saved file, header to the last enemy
    size_t grid_squares = 0;  // width x height x 280
    size_t enemies = 0;       // the enemy section's count
};

// Which limit an edit would break; none when it may go ahead.
enum class LimitKind : uint8_t { none, file_size, grid_squares, enemies };

// The map file as the editor saves it (30-byte header), measured whether or
// not it fits the format.
MapMeasure measure_saved_map(const MapFile& file);

// The limit `after` breaks that `before` did not break as badly: a map over a
// limit may shrink towards it, and may change in ways that leave it as it was.
LimitKind limit_broken(const MapMeasure& before, const MapMeasure& after);

// Why an edit was refused, for the message line.
std::string limit_message(LimitKind kind, const MapMeasure& after);
