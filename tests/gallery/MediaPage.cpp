// A question with a long styled text and every kind of attachment, as the student sees it.
#include "Gallery.h"
#include "questions/questionRecord.h"
#include "questions/resource.h"
#include "questionview/MoviePlayback.h"
#include "quiz/Quiz.h"
#include "students/studentRecord.h"
#include "styledtext/FormattedText.h"
#include "styledtext/FormattedTextRun.h"

#include <QLabel>
#include <QLinearGradient>
#include <QPainter>

namespace {

// The gallery has no movie files and may have no media backend: its players play nothing, show a
// dark picture area and say what the movie's size would be.
class GalleryPlayback : public MoviePlayback
{
public:
    // The label is a child of videoParent, which deletes it; this class only keeps a pointer and
    // so has no destructor of its own for it.
    explicit GalleryPlayback(QWidget* videoParent)
        : myView(new QLabel(videoParent))
    {
        myView->setText(QStringLiteral("Movie, 320 x 180 (gallery stand-in: no media file here)"));
        myView->setAlignment(Qt::AlignCenter);
        myView->setStyleSheet(QStringLiteral("background: #202830; color: #c0c8d0;"));
        myView->setWordWrap(true);
    }
    // Ignores the path and reports success at once, before Open returns, so a listener has to be
    // connected before it calls Open.
    void Open(const QString&) override { emit Opened(true); }
    // Must agree with the size written in the label's text above.
    QSize NaturalSize() const override { return QSize(320, 180); }
    QWidget* VideoView() override { return myView; }
    void Play() override { }
    void Pause() override { }
    void Stop() override { }
    // Stays false even after Play, and the position and duration stay 0, so a caller must not wait
    // for playback to begin or divide by the duration.
    bool IsPlaying() const override { return false; }
    void SetPosition(int64_t) override { }
    int64_t Position() const override { return 0; }
    int64_t Duration() const override { return 0; }
    void SetVolume(double) override { }
    double Volume() const override { return 1; }
    void Step(int32_t) override { }

private:
    // Not owned: valid only as long as the video parent given to the constructor lives.
    QLabel* myView;
};

// Builds one stretch of text in a single style. With only a text it gives plain black; run("best",
// true, true) gives the same in bold italic.
std::shared_ptr<FormattedTextRun> run(const QString& text, bool bold = false, bool italic = false,
    const QColor& color = QColor(0, 0, 0), int size = 0)
{
    auto piece = std::make_shared<FormattedTextRun>(text);
    piece->Bold = bold;
    piece->Italic = italic;
    piece->TextColor = color;
    // A size of 0 means none was asked for, and the run keeps the size FormattedTextRun starts
    // with. Only the heading of the question passes one, 18.
    if (size > 0)
        piece->TextSize = size;
    return piece;
}

// A diagram wider than the panel, so it is shown scaled down with the note to zoom.
QImage mediaDiagram()
{
    QImage picture(900, 420, QImage::Format_RGB32);
    // A new QImage of a given size holds undefined pixels, so it is filled before anything is
    // drawn.
    picture.fill(QColor(0xF4, 0xF7, 0xFB));
    QPainter g(&picture);
    g.setRenderHint(QPainter::Antialiasing);
    // Both points have x = 0, so the colour changes only from top to bottom, over the picture's
    // full height of 420.
    QLinearGradient sky(0, 0, 0, 420);
    sky.setColorAt(0, QColor(0xBF, 0xDF, 0xFF));
    sky.setColorAt(1, QColor(0xF4, 0xF7, 0xFB));
    g.fillRect(picture.rect(), sky);
    g.setBrush(QColor(0xFF, 0xD0, 0x40));
    g.setPen(Qt::NoPen);
    // Drawn from a centre and two radii, so the sun covers 60 to 180 across and 30 to 150 down.
    g.drawEllipse(QPoint(120, 90), 60, 60);
    g.setBrush(QColor(0x3A, 0x8A, 0x3A));
    // Later shapes cover earlier ones, so the order counts. The ground fills 340 to 420, the leaf
    // above it ends at 230 + 100 = 330, and the stem, drawn last from 300 to 360, bridges the gap
    // between them.
    g.drawRect(0, 340, 900, 80);
    g.setBrush(QColor(0x2E, 0x7D, 0x32));
    g.drawEllipse(QPoint(620, 230), 120, 100);
    g.setBrush(QColor(0x6D, 0x4C, 0x41));
    g.drawRect(605, 300, 30, 60);
    // The shapes were drawn with no outline; a line needs a pen to be seen at all. It runs from
    // just outside the sun to just inside the leaf's left edge.
    g.setPen(QPen(QColor(0xE0, 0x80, 0x00), 4));
    g.drawLine(180, 130, 510, 220);
    g.setPen(Qt::black);
    QFont font;
    // In pixels of the picture, so the labels keep their proportion to the drawing when it is
    // scaled.
    font.setPixelSize(26);
    g.setFont(font);
    g.drawText(260, 150, QStringLiteral("light"));
    g.drawText(700, 120, QStringLiteral("CO2 in, O2 out"));
    return picture;
}

} // namespace

QWidget* MakeQuestionMediaPage()
{
    // Has to come before the panels are built at the end, so that the movie's player is a
    // GalleryPlayback. The setting belongs to MoviePlayback as a whole and not to this page's
    // quiz.
    MoviePlayback::SetFactory(
        [](QWidget* videoParent) { return std::make_unique<GalleryPlayback>(videoParent); });
    auto quiz = std::make_shared<Quiz>();
    quiz->MCRandom = false;
    auto student = quiz->AddStudent();

    // The question gets a plain text here and a styled one below, and the two differ, so the page
    // shows at a glance which of them a panel has used.
    auto question = GalleryQuestions::AddQuestion(
        *quiz, questionRecord::kMultipleChoice, QStringLiteral("plain form of the question"), 4);
    auto styled = std::make_shared<FormattedText>();
    // The runs are joined with nothing between them, so each must bring its own spaces: "statement
    // that " ends with one, "best" has none, and " describes" begins with one.
    styled->StyleRuns() = { run(QStringLiteral("Photosynthesis. "), true, false, QColor(0x1A, 0x4A, 0x8A),
                                18),
        run(QStringLiteral("Look at the diagram, follow the link and read the note below it, and watch the "
                           "short film. Then choose the statement that ")),
        run(QStringLiteral("best"), true, true),
        run(QStringLiteral(" describes what the leaf does with the light it takes in, keeping in mind what "
                           "the film says about the "
                           "gases that pass through the small openings on the underside of the leaf.")) };
    question->StyledQuestion = styled;
    // Choices are numbered from 1, and each goes one past the present count: 0 + 1, then 1 + 1,
    // then 2 + 1. This works because every SetChoice raises numChoices for the next turn.
    for (const char* choice : { "It turns light, water and carbon dioxide into sugar and oxygen.",
             "It stores the light as heat for the night.", "It gives off carbon dioxide all day long." })
        question->SetChoice(question->numChoices() + 1, QString::fromLatin1(choice));

    auto picture = std::make_shared<resource>();
    picture->type = resource::kPicture;
    picture->name = QStringLiteral("The leaf and the sun");
    picture->SetPicture(mediaDiagram(), false);
    auto link = std::make_shared<resource>();
    link->type = resource::kWebLink;
    link->name = QStringLiteral("Photosynthesis explained (opens in your web browser)");
    link->myWebLink = QStringLiteral("https://www.brelvox.test/science/photosynthesis");
    auto note = std::make_shared<resource>();
    note->type = resource::kStyledText;
    // The text object has to exist before its runs can be set on the next line.
    note->myTextFileStyled = std::make_shared<FormattedText>();
    note->myTextFileStyled->StyleRuns() = { run(QStringLiteral("A note from your teacher: "), true),
        run(QStringLiteral(
            "the leaf's green colour comes from chlorophyll, which takes in red and blue light and "
            "reflects green. ")),
        run(QStringLiteral("Remember this for question 5."), false, true, QColor(0xB0, 0x10, 0x10)) };
    auto movie = std::make_shared<resource>();
    movie->type = resource::kSoundMovie;
    movie->originalName = QStringLiteral("leaf.mov");
    // These bytes are no playable movie, which does no harm here because GalleryPlayback opens
    // successfully without reading anything.
    movie->mySoundMovieDAT = QByteArray("gallery movie");
    // Listed in the order the panel's caption names them: picture, link, text and movie.
    question->resources = { picture, link, note, movie };

    // The sample sentence twice, with a space added because it does not end in one. The value of
    // 1.5 gives the page a fractional score beside the whole 4 of the first question.
    auto longPlain = GalleryQuestions::AddQuestion(*quiz, questionRecord::kFillInTheBlank,
        GallerySamples::LongSentence() + QStringLiteral(" ") + GallerySamples::LongSentence(), 1.5);

    // Called last, when both questions have their texts, choices and attachments, since the panels
    // are made from what the questions hold at this point.
    return GalleryQuestions::StackPanels(QStringLiteral("question text and media"),
        {
            { question,
                QStringLiteral("Long styled question with its point value; a scaled picture, a link, a text "
                               "and a movie"),
                {} },
            { longPlain, QStringLiteral("A long plain question: the answers move down below it"), {} },
        },
        quiz, student);
}
