#pragma once
// What a burn will change, shown to the user before the first write: every byte whose value
// differs between the dash's current image (the backup) and the image to be burned, the
// checksum lines that do not match their data, and a Dash ID that names another dash.
#include "core/base/ByteText.h"
#include "core/config/ConfigImage.h"
#include <QList>
#include <QString>

struct ByteChange {
    int section = 0; // 1..8
    int offset = 0; // 0..255; shown to people as value offset + 1
    int before = 0;
    int after = 0;
    bool operator==(const ByteChange&) const = default;
};

// A value's address in its block as the dash's tables give it: "0x00".."0xFF".
ByteText hexAddress(int offset);

struct BurnReview {
    ByteText what = "dash"; // "dash" or "E.C.U.": what the burn writes into
    QList<ByteChange> changes;
    QList<ByteText> warnings; // checksum lines that do not match their data
    ByteText fileDashId; // the Dash ID the image names; empty when it names none
    ByteText dashId; // the connected dash's
    QString source; // what is burned (a file, or the text read from the dash)
    QString backup; // the dash's image before the burn (empty: not kept)

    // Every byte that differs, in section and offset order.
    static QList<ByteChange> compare(const ConfigImage::Blocks& before, const ConfigImage::Blocks& after);

    bool nothingDiffers() const { return changes.isEmpty(); }
    bool idMismatch() const;
    // "12 bytes change" or the sentence that says nothing differs.
    ByteText summary() const;
    // The red warning of an image meant for another dash (empty when the IDs agree).
    ByteText idWarning() const;
    // The whole review as lines ending in CR LF: summary, warnings, the table of changes.
    ByteText text() const;
};

// Asks the user whether a reviewed burn goes ahead. The windows show a dialog, dashctl prints
// the review, tests answer from a list.
class BurnReviewer {
public:
    virtual ~BurnReviewer() = default;
    virtual bool confirmBurn(const BurnReview& review) = 0;
};
