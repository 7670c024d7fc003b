#pragma once

#include "PanelTestSupport.h"
#include "questionview/PanelPictures.h"
#include "support/Named.h"
#include "ui/BundleResources.h"

#include <QPainter>
#include <optional>

// The graded review's tests: which mark a review row shows, and what colours a typed answer's
// picture holds where.
class ReviewTest : public PanelTest
{
protected:
    void TearDown() override
    {
        PanelPictures::SetFailureForTesting(nullptr);
        BundleResources::SetExecutablePathForTesting(QString());
        BundleResources::ResetForTesting();
        PanelTest::TearDown();
    }

    struct FoundMark
    {
        bool radio = false;
        int mark = -1;
        friend bool operator==(const FoundMark&, const FoundMark&) = default;
    };

    // The mark at the left of a review row, found by comparing the row's top-left corner with
    // each mark picture drawn on white; none when it matches no mark.
    static std::optional<FoundMark> MarkIn(const QImage& row)
    {
        using Accessor = BundlePicture (*)();
        const Accessor radio[] = { BundleResources::radionormal, BundleResources::radioincorrect,
            BundleResources::radiocorrectnoanswer, BundleResources::radiocorrect };
        const Accessor box[] = { BundleResources::checkboxnormal, BundleResources::checkboxincorrect2,
            BundleResources::checkboxincorrect1, BundleResources::checkboxcorrect };
        const QImage corner = row.copy(0, 0, 16, 16).convertToFormat(QImage::Format_ARGB32);
        for (int group = 0; group < 2; ++group) {
            for (int mark = 0; mark < 4; ++mark) {
                const BundlePicture picture = group == 0 ? radio[mark]() : box[mark]();
                if (!picture)
                    continue;
                QImage expected = PanelPictures::NewPicture(16, 16, 32);
                {
                    QPainter g(&expected);
                    g.drawImage(0, 0, *picture);
                }
                if (expected.convertToFormat(QImage::Format_ARGB32) == corner)
                    return FoundMark { group == 0, mark };
            }
        }
        return std::nullopt;
    }

    // The marks of a choice panel's review rows, in order (-1 for a row without a mark).
    static QList<int> Marks(const QuestionContainer& panel, bool radio = true)
    {
        QList<int> marks;
        for (int i = 1; i < NamedCount<QuestionContainerElements::canAnsChoice>(&panel, "canAnsChoice");
             ++i) {
            const std::optional<FoundMark> found = MarkIn(
                Named<QuestionContainerElements::canAnsChoice>(&panel, "canAnsChoice", i)->Backdrop());
            marks.append(found && found->radio == radio ? found->mark : -1);
        }
        return marks;
    }

    static bool Near(QRgb pixel, const QColor& colour, int tolerance = 10)
    {
        return std::abs(qRed(pixel) - colour.red()) <= tolerance
            && std::abs(qGreen(pixel) - colour.green()) <= tolerance
            && std::abs(qBlue(pixel) - colour.blue()) <= tolerance;
    }
    // Pixels in the area that are clearly red, or clearly dark.
    static int RedPixels(const QImage& picture, const QRect& area)
    {
        int count = 0;
        for (int y = area.top(); y <= area.bottom() && y < picture.height(); ++y)
            for (int x = std::max(0, area.left()); x <= area.right() && x < picture.width(); ++x) {
                const QRgb pixel = picture.pixel(x, y);
                count += qRed(pixel) > 160 && qGreen(pixel) < 110 && qBlue(pixel) < 110;
            }
        return count;
    }
    static int DarkPixels(const QImage& picture, const QRect& area)
    {
        int count = 0;
        for (int y = area.top(); y <= area.bottom() && y < picture.height(); ++y)
            for (int x = std::max(0, area.left()); x <= area.right() && x < picture.width(); ++x)
                count += qGray(picture.pixel(x, y)) < 100;
        return count;
    }
};
