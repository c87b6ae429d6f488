#include "language/TaggerModel.h"

namespace partsong {

struct TaggerModel::Impl {};

TaggerModel::TaggerModel(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
TaggerModel::~TaggerModel() = default;

ModelLoad TaggerModel::load(const std::string& path) { return {nullptr, "cannot read " + path}; }
ModelLoad TaggerModel::parse(std::string_view) { return {nullptr, "not implemented"}; }
void TaggerModel::tagSentence(std::span<const std::string_view>, std::span<Upos> out) const {
    for (auto& t : out) t = Upos::X;
}
std::string defaultModelPath() { return PARTSONG_RESOURCE_DIR "/tagger/partsong-en.model"; }
std::shared_ptr<const TaggerModel> sharedTaggerModel() { return nullptr; }

}  // namespace partsong
