// The session and sign-in windows, as the student sees them over the connecting window: the
// connecting and sending windows part way, the quiz chooser, and the name windows with typed
// names, chosen rows and the password rows, also with long texts and in another language.
#include "Gallery.h"
#include "session/LoginInformation.h"
#include "signin/winConnecting.h"
#include "signin/winNetSelectQuiz.h"
#include "signin/winRequestName.h"
#include "signin/winRequestNameLDAPList.h"
#include "signin/winRequestNameLDAPPrompt.h"
#include "signin/winRequestNameList.h"
#include "signin/winSendProgress.h"
#include "support/Named.h"
#include "ui/CPEditFieldBig.h"
#include "ui/CPListbox.h"
#include "util/General.h"

#include <QCoreApplication>
#include <QHash>
#include <QTranslator>
#include <memory>

namespace {

// A translation for the time a page is made: the texts are looked up as the window is built
// and the language-dependent fitting runs as it opens, so the page keeps them afterwards.
class PageTranslation : public QTranslator
{
public:
    explicit PageTranslation(QHash<QString, QString> texts)
        : myTexts(std::move(texts))
    {
        QCoreApplication::installTranslator(this);
    }
    ~PageTranslation() override { QCoreApplication::removeTranslator(this); }
    bool isEmpty() const override { return false; }
    QString translate(const char* context, const char* sourceText, const char*, int) const override
    {
        return myTexts.value(QString::fromUtf8(context) + QLatin1Char('.') + QString::fromUtf8(sourceText));
    }

private:
    QHash<QString, QString> myTexts;
};

// The windows open as the program opens them: as their Mac OS X selves.
template <typename Window> Window* Opened(Window* window)
{
    General::IsMacOSX = true;
    window->OpenWindow();
    return window;
}

QStringList SampleClassList()
{
    return { QStringLiteral("Abbott, Grace"), QStringLiteral("Brennan, Theo"),
        QStringLiteral("Castellanos-Whitfield, Maria Alejandra Josefina"), QStringLiteral("Dubois, Léa"),
        QStringLiteral("Eriksson, Nils"), QStringLiteral("Fairweather, Oliver"),
        QStringLiteral("Gupta, Anika"), QStringLiteral("Hollis, Jack"), QStringLiteral("Ibrahim, Yusuf"),
        QStringLiteral("Jones, Rhiannon") };
}

} // namespace

QWidget* MakeSignInConnectingPage()
{
    winConnecting* window = Opened(new winConnecting);
    window->Connected();
    window->Downloading(250000);
    window->DownloadProgress(100000);
    return window;
}

QWidget* MakeSignInChooseQuizPage()
{
    winNetSelectQuiz* window = Opened(new winNetSelectQuiz);
    window->FillList(
        { QStringLiteral("Algebra 1: Linear Equations;Q1"), GallerySamples::LongQuizName() + ";Q2",
            QStringLiteral("Spelling Week 12;Q3"), QStringLiteral("Français: les verbes irréguliers;Q4") });
    Named<CPListbox>(window, "lstQuizzes")->SetListIndex(1);
    return window;
}

QWidget* MakeSignInTypedNamePage()
{
    winRequestName* window = Opened(new winRequestName);
    Named<CPEditFieldBig>(window, "fldName")
        ->setText(QStringLiteral("Maria Alejandra Castellanos-Whitfield"));
    return window;
}

QWidget* MakeSignInTypedNameTranslatedPage()
{
    // Language 1: the window widens by 48 pixels and Cancel fits its longer caption.
    PageTranslation translation({ { QStringLiteral("General.kCurrentLanguageCode"), QStringLiteral("1,fr") },
        { QStringLiteral("LangConstants.kChooseName_Welcome"), QStringLiteral("Bienvenue !") },
        { QStringLiteral("winRequestName.kChooseName_PleaseEnter"),
            QStringLiteral("Saisissez votre nom pour commencer l'évaluation.") },
        { QStringLiteral("winRequestName.kChooseName_NamePrompt"), QStringLiteral("Nom :") },
        { QStringLiteral("winRequestName.kChooseName_EmailPrompt"), QStringLiteral("E-mail :") },
        { QStringLiteral("winRequestName.kChooseName_Optional"), QStringLiteral("(facultatif)") },
        { QStringLiteral("LangConstants.kChooseName_Begin"), QStringLiteral("&Commencer") },
        { QStringLiteral("LangConstants.kGeneral_Cancel"), QStringLiteral("Abandonner") },
        { QStringLiteral("LangConstants.kChooseName_TypeTitle"), QStringLiteral("Saisir le nom") } });
    winRequestName* window = Opened(new winRequestName);
    Named<CPEditFieldBig>(window, "fldName")->setText(QStringLiteral("Léa Dubois"));
    return window;
}

QWidget* MakeSignInClassListPage()
{
    LoginInformation info;
    info.ListOfStudentNames = SampleClassList();
    for (qsizetype i = 0; i < info.ListOfStudentNames.size(); ++i)
        info.ListHasPassword.append(i % 3 == 2);
    winRequestNameList* window = Opened(new winRequestNameList);
    window->FillList(info);
    // A name that needs a password: the list makes room for the password row.
    Named<CPListbox>(window, "lstName")->SetListIndex(2);
    Named<CPEditFieldBig>(window, "fldPassword")->setText(QStringLiteral("secret"));
    return window;
}

QWidget* MakeSignInDirectoryListPage()
{
    LoginInformation info;
    info.LDAPRequiresAuthentication = true;
    info.ListOfStudentNames = SampleClassList();
    for (const QString& name : info.ListOfStudentNames)
        info.ListOfLdapDns.append(
            QStringLiteral("uid=") + name.left(4).toLower() + QStringLiteral(",ou=students"));
    winRequestNameLDAPList* window = Opened(new winRequestNameLDAPList);
    window->FillList(info);
    Named<CPListbox>(window, "lstStudents")->SetListIndex(4);
    Named<CPEditFieldBig>(window, "fldPassword")->setText(QStringLiteral("secret"));
    return window;
}

QWidget* MakeSignInDirectoryPromptPage()
{
    winRequestNameLDAPPrompt* window = Opened(new winRequestNameLDAPPrompt);
    window->LayoutFor(true);
    Named<CPEditFieldBig>(window, "fldUsername")->setText(QStringLiteral("mcastellanos"));
    Named<CPEditFieldBig>(window, "fldPassword")->setText(QStringLiteral("secret"));
    return window;
}

QWidget* MakeSignInDirectoryPromptNoPasswordPage()
{
    winRequestNameLDAPPrompt* window = Opened(new winRequestNameLDAPPrompt);
    window->LayoutFor(false);
    Named<CPEditFieldBig>(window, "fldUsername")->setText(QStringLiteral("mcastellanos"));
    return window;
}

QWidget* MakeSignInSendingPage()
{
    winSendProgress* window = Opened(new winSendProgress);
    window->SetProgressMax(48000);
    window->SetProgress(20000);
    return window;
}
