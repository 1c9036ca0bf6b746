#pragma once

#include "data/models/software_version.h"
#include "data/providers/version_providers.h"

#include <QPointer>
#include <QWidget>

#include <optional>

// The login window's line under the installed version: what the published version says about it.
//
// | published version            | installed version    | shows                                  |
// |------------------------------|----------------------|----------------------------------------|
// | being asked for              | any                  | a 16 × 16 progress indicator           |
// | request failed               | any                  | nothing                                |
// | any answer                   | being read or unread | nothing                                |
// | a version other than it      | read                 | the update chip (older ones too)       |
// | the same version text        | read                 | a green check and "À jour"             |
// | none published               | read                 | nothing                                |
// | a record without a version   | read                 | "Serveur Version: Unknown" in grey     |
//
// The chip is an orange rounded frame with a bell and "Action requise : installer la v" followed
// by the published version in bold orange; a click on it emits updateRequested. Nothing is ever
// installed without that click.
class VersionBadge : public QWidget
{
    Q_OBJECT
public:
    enum class Kind { nothing, loading, updateChip, upToDate, unknownServerVersion };

    // `latest` may be given later (watchLatest); until then the badge shows the indicator.
    VersionBadge(
        LocalVersionNotifier* installed, LatestVersionNotifier* latest, QWidget* parent = nullptr);

    // Follows the published version from now on.
    void watchLatest(LatestVersionNotifier* latest);
    // Shows its text in `language` ("fr" until told), built again whatever it showed.
    void setLanguage(const QString& language);

    // The row of the table above that applies.
    static Kind kindFor(const AsyncValue<QString>& installed,
        const AsyncValue<std::optional<SoftwareVersion>>& latest);

    Kind kind() const { return m_kind; }
    // The text shown, empty when none.
    QString text() const;
    // Clicks the update chip, as the user would (nothing when it is not shown).
    void clickChip();

signals:
    void updateRequested(const SoftwareVersion& latest);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void rebuild();
    QWidget* buildChip(const QString& version);
    QWidget* buildUpToDate();
    QWidget* buildUnknown();

    QPointer<LocalVersionNotifier> m_installed;
    QPointer<LatestVersionNotifier> m_latest;
    bool m_latestGiven = false;
    Kind m_kind = Kind::nothing;
    QWidget* m_content = nullptr;
    QWidget* m_chip = nullptr;
    QString m_language = QStringLiteral("fr");
};
