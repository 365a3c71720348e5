/*
 * Builds file and property storage on the two stream methods a graphic supplies: files go straight
 * through LoadFromStream and SaveToStream, while the stored property goes through ReadData and
 * WriteData, which call those two unless overridden.
 */
#include "Graphic.h"

#include <QBuffer>
#include <QByteArray>
#include <QFile>

#include "Exception.h"

namespace htmlpopup {

void TGraphic::LoadFromFile(const QString& fileName) {
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw Exception("Cannot open file \"" + fileName.toStdString() + "\"");
    LoadFromStream(&file);
}

void TGraphic::SaveToFile(const QString& fileName) const {
    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw Exception("Cannot create file \"" + fileName.toStdString() + "\"");
    SaveToStream(&file);
}

void TGraphic::ReadData(QIODevice* stream) {
    LoadFromStream(stream);
}

void TGraphic::WriteData(QIODevice* stream) const {
    SaveToStream(stream);
}

void TGraphic::WriteProperties(StoredProperties& out, const std::string& prefix) const {
    // An empty graphic stores no property, so nothing is handed to ReadData when it is read back.
    if (Empty()) return;
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    WriteData(&buffer);
    out.push_back({prefix + "Data",
                   StoredValue::MakeBinary(std::vector<std::uint8_t>(data.cbegin(), data.cend()))});
}

bool TGraphic::ReadProperty(const std::string& name, const StoredValue& value) {
    // False tells the caller that the name is not known here; Data of another kind raises instead.
    if (name != "Data") return false;
    if (value.ValueKind != StoredValue::Kind::Binary)
        throw Exception("Invalid property value for Data");
    // The buffer works on this copy, so it has to outlive ReadData.
    QByteArray data(reinterpret_cast<const char*>(value.Bytes.data()),
                    static_cast<qsizetype>(value.Bytes.size()));
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    ReadData(&buffer);
    return true;
}

void TGraphic::Changed() {
    if (OnChange) OnChange(this);
}

}  // namespace htmlpopup
