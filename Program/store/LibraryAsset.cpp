#include "store/LibraryAsset.h"

#include <utility>

namespace Vorn {

LibraryAsset::LibraryAsset(QString id, QString name) : m_id(std::move(id)), m_name(std::move(name)) {}

LibraryAsset::~LibraryAsset() = default;

} // namespace Vorn
