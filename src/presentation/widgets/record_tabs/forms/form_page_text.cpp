/*
 * Turns a template's HTML into a page that fills itself and talks to its host. build extends the
 * head, escapes the three texts into the script and places that script before the end of the body.
 * Once the page has loaded, the script parses the texts, fills in the defaults and then the saved
 * values over them, and posts PAGE_LOADED; after that, edits post FORM_DIRTY and sendDataToVelkin
 * posts the values. Saved text has to pass through savedValuesOrEmpty before build, because the
 * script parses it without catching an error.
 */
#include "presentation/widgets/record_tabs/forms/form_page_text.h"

#include "data/models/json_text.h"
#include "data/services/app_logger.h"

#include <nlohmann/json.hpp>

namespace {

// This text takes the place of the opening head tag, so it has to begin with that tag itself.
const QString formHeadAdditions = QStringLiteral(
    "<head><meta charset='utf-8'><style>canvas{background-color:transparent;}</style>");

// The script of the page; %1, %2 and %3 are the escaped saved values, defaults and logo.
const char formPageScript[] = R"JS(<script>
(function () {
    var savedText = `%1`;
    var defaultsText = `%2`;
    var logoText = `%3`;
    function postToHost(message) {
        if (window.chrome && window.chrome.webview) {
            window.chrome.webview.postMessage(message);
            return true;
        }
        return false;
    }
    window.sendDataToVelkin = function () {
        console.log("Exécution de la collecte...");
        var values = {};
        document.querySelectorAll("input, select, textarea").forEach(function (element) {
            if (!element.name)
                return;
            if (element.type === "checkbox") {
                values[element.name] = element.checked ? "1" : "0";
            } else if (element.type === "radio") {
                // A group keeps the value of its checked button, or "" when none is.
                if (element.checked)
                    values[element.name] = element.value;
                else if (!(element.name in values))
                    values[element.name] = "";
            } else {
                values[element.name] = element.value;
            }
        });
        document.querySelectorAll("canvas[name]").forEach(function (canvas) {
            values[canvas.getAttribute("name")] = canvas.toDataURL("image/png");
        });
        if (!postToHost(values))
            console.error("Le pont WebView2 n'est pas encore prêt.");
    };
    function fillFrom(source) {
        Object.keys(source).forEach(function (name) {
            // A field that refuses its value (a file input) is left as it is.
            try {
                var elements = document.getElementsByName(name);
                if (elements.length === 0)
                    return;
                var value = source[name];
                var first = elements[0];
                if (first.type === "radio") {
                    if (value === null || value === undefined)
                        return;
                    for (var i = 0; i < elements.length; ++i) {
                        if (elements[i].type === "radio")
                            elements[i].checked = String(elements[i].value) === String(value);
                    }
                } else if (first.type === "checkbox") {
                    first.checked = value == "1" || value === true;
                } else if (first.tagName !== "CANVAS") {
                    first.value = value;
                }
            } catch (error) {
                console.warn("Champ non rempli : " + name);
            }
        });
    }
    window.onload = function () {
        var data = JSON.parse(savedText);
        var defaultData = JSON.parse(defaultsText);
        var logo = document.getElementById("logo_company");
        if (logo && logoText)
            logo.src = "data:image/png;base64," + logoText;
        fillFrom(defaultData);
        fillFrom(data);
        setTimeout(function () {
            ["canvasClient", "canvasWitness"].forEach(function (id) {
                var canvas = document.getElementById(id);
                // Only a picture written into the value is drawn: never an address to fetch.
                var value = data[id];
                if (!canvas || typeof value !== "string" || value.indexOf("data:image/") !== 0)
                    return;
                var picture = new Image();
                picture.onload = function () {
                    var context = canvas.getContext("2d");
                    context.clearRect(0, 0, canvas.width, canvas.height);
                    context.drawImage(picture, 0, 0);
                };
                picture.src = value;
            });
        }, 500);
        document.addEventListener("input", function (event) {
            var target = event.target;
            if (target && target.matches && target.matches("input, textarea, select"))
                postToHost({ state: "FORM_DIRTY", name: target.name, value: target.value });
        });
        console.log("Formulaire initialisé.");
        postToHost({ state: "PAGE_LOADED" });
    };
})();
</script>)JS";

} // namespace

// Walks the text once, one UTF-16 unit at a time; the characters it looks for are ASCII, so
// surrogate pairs pass through unchanged. For example a\b becomes a\\b and ${x} becomes \${x},
// while the $ of "5$" stays bare because no brace follows it.
QString FormPageText::escapeForTemplateLiteral(const QString& text)
{
    QString escaped;
    // An eighth of headroom covers a moderate number of escapes without a new allocation; a text
    // with more of them makes the string grow by itself.
    escaped.reserve(text.size() + text.size() / 8);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == u'\\')
            escaped += QStringLiteral("\\\\");
        else if (c == u'`')
            escaped += QStringLiteral("\\`");
        else if (c == u'$' && i + 1 < text.size() && text.at(i + 1) == u'{')
            escaped += QStringLiteral("\\$");
        else if (c == u'<')
            escaped += QStringLiteral("\\x3C");
        else
            escaped += c;
    }
    return escaped;
}

// The escaping lies on top of JSON's own. A line break saved in a field is the two characters \n
// in the JSON text; it is sent as \\n, the template literal gives \n back, and JSON.parse makes
// the line break of it. Without the doubling, the literal would already hold a raw line break,
// which JSON.parse refuses inside a string.
QString FormPageText::build(const QString& templateHtml, const QString& savedValues,
    const QString& defaultsJson, const QString& logoBase64)
{
    QString page = templateHtml;
    // Only this exact lower-case tag without attributes is found; any other template keeps its
    // head as it is.
    const qsizetype head = page.indexOf(QStringLiteral("<head>"));
    if (head >= 0)
        page.replace(head, 6, formHeadAdditions);
    // One arg call with three texts replaces the markers in a single pass, so a "%2" typed into a
    // field stays as typed; chained calls would take it for the next marker. The script itself
    // must hold no other percent sign followed by a digit.
    const QString script
        = QString::fromUtf8(formPageScript)
              .arg(escapeForTemplateLiteral(savedValues), escapeForTemplateLiteral(defaultsJson),
                  escapeForTemplateLiteral(logoBase64));
    // The first closing body tag in any case; a template without one gets the script at its end.
    const qsizetype bodyEnd = page.indexOf(QStringLiteral("</body>"), 0, Qt::CaseInsensitive);
    // The position was looked up after the head had grown, so it still points at the tag.
    if (bodyEnd >= 0)
        page.insert(bodyEnd, script);
    else
        page.append(script);
    return page;
}

QString FormPageText::savedValuesOrEmpty(const QString& html, int formId)
{
    // Answered before the parse: an empty text is not JSON and would be logged as unreadable.
    if (html.isEmpty())
        return QStringLiteral("{}");
    // The view given to the parser only points into this array, which therefore has to live until
    // the parse is done.
    const QByteArray utf8 = html.toUtf8();
    const std::optional<Json> values
        = JsonText::tryParse(std::string_view(utf8.data(), size_t(utf8.size())));
    // Valid JSON is not enough: the script calls Object.keys on the result, and a null there would
    // throw before PAGE_LOADED is posted. An accepted text goes back unchanged rather than written
    // anew from the parsed value.
    if (values && values->is_object())
        return html;
    AppLogger::warning(
        QStringLiteral("Valeurs du formulaire %1 illisibles (%2 octets) : ouvert vide")
            .arg(formId)
            .arg(utf8.size()));
    return QStringLiteral("{}");
}
