#pragma once
// BurnReviewer for tests: keeps every review it was shown and answers from a list.
#include "core/work/BurnReview.h"
#include <QList>

class RecordingReviewer : public BurnReviewer {
public:
    QList<BurnReview> reviews;
    QList<bool> answers; // next answers; yes when empty

    bool confirmBurn(const BurnReview& review) override
    {
        reviews.append(review);
        return answers.isEmpty() ? true : answers.takeFirst();
    }
};
