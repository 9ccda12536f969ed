#include "PiecesFile.h"

namespace gen {

struct PiecesFile::Cache {};

PiecesFile::PiecesFile() = default;
PiecesFile::~PiecesFile() = default;

PiecesFile::LoadResult PiecesFile::load(std::string) { return LoadResult::TooFewLines; }  // TODO
void PiecesFile::unload() { path_.clear(); count_ = 0; }
void PiecesFile::refresh() {}
std::string_view PiecesFile::line(std::uint32_t) const { return {}; }

}  // namespace gen
