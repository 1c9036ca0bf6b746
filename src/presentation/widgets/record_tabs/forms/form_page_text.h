#pragma once

#include <QString>

// The page text of a web form: the template's HTML with a few head elements and the script that
// fills the fields, reports edits and the end of its start-up, and collects the values when the
// host runs window.sendDataToVelkin().
namespace FormPageText {

// The page for `templateHtml`, filled from `defaultsJson` and then from `savedValues` (both JSON
// object texts), with `logoBase64` (may be empty) as the picture of the image "logo_company".
QString build(const QString& templateHtml, const QString& savedValues, const QString& defaultsJson,
    const QString& logoBase64);

// `text` written so that a script template literal (between backticks) yields it exactly: every
// backslash doubled, every backtick and every "${" preceded by a backslash, and every "<" written
// as "\x3C" so that no closing script tag or comment opener reaches the HTML parser.
QString escapeForTemplateLiteral(const QString& text);

// The saved values of a form as the page may read them: `html` when it is a JSON object text,
// "{}" when it is empty; any other text is logged (sizes only) and answered as "{}".
QString savedValuesOrEmpty(const QString& html, int formId);

} // namespace FormPageText
