#include "FileIntegrity.h"

#include <string_view>

#include "FileDamage.h"

namespace dorvane {

// The check itself is the read library's (no Qt), shared with the Python module.
QString FileDamage(const QByteArray& bytes)
{
    return QString::fromStdString(
        FileDamage(std::string_view(bytes.constData(), static_cast<size_t>(bytes.size()))));
}

int JpegScanCount(const QByteArray& bytes)
{
    return JpegScanCount(std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())));
}

}  // namespace dorvane
