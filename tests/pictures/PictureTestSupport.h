// Shared helpers of the picture tests: the Qt application object image decoding
// and drawing need, loading bytes into a picture, image files written by Qt, and
// the demo's icon.
#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QImageWriter>
#include <cstdint>
#include <string>
#include <vector>

#include "Exception.h"
#include "HTMLPicture.h"

namespace htmlpopup::testing {

// Makes a QGuiApplication on first use unless one exists; it lives until the
// process ends.
inline void EnsureQtApplication() {
    if (QCoreApplication::instance() != nullptr) return;
    static int argc = 1;
    static char name[] = "pictures_tests";
    static char* argv[] = {name, nullptr};
    static QGuiApplication* application = new QGuiApplication(argc, argv);
    (void)application;
}

inline QByteArray ToQByteArray(const std::vector<std::uint8_t>& bytes) {
    return QByteArray(reinterpret_cast<const char*>(bytes.data()),
                      static_cast<qsizetype>(bytes.size()));
}

inline std::vector<std::uint8_t> ToBytes(const QByteArray& bytes) {
    return std::vector<std::uint8_t>(bytes.cbegin(), bytes.cend());
}

// LoadFromStream from a memory stream over `bytes`.
inline void LoadBytes(THTMLPicture& picture, const QByteArray& bytes) {
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    picture.LoadFromStream(&buffer);
}

// The image as Qt's writer for the format writes it.
inline QByteArray Encoded(const QImage& image, const char* format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter(&buffer, format).write(image);
    return bytes;
}

// What SaveToStream writes into an empty memory stream.
inline QByteArray SavedBytes(const THTMLPicture& picture) {
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    picture.SaveToStream(&buffer);
    return out;
}

inline QString InfoIconPath() {
    return QStringLiteral(HTMLPOPUP_SOURCE_DIR "/demo/info.ico");
}

inline QByteArray InfoIconBytes() {
    QFile file(InfoIconPath());
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.readAll();
}

// The message of the Exception `action` raises; empty when it raises none.
template <class Action>
std::string RaisedMessage(Action action) {
    try {
        action();
    } catch (const Exception& error) {
        return error.Message();
    }
    return {};
}

}  // namespace htmlpopup::testing
