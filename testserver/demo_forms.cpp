/*
 * Inserts two form templates and one filled form into the server's RowStore. The `html` column has
 * two uses: in a template it holds a whole page, in a filled form a JSON object whose keys are the
 * input names of that page. A filled form points to its template through `id_form`, which is 0 in
 * the templates themselves. Renaming an input or renumbering a template therefore means changing
 * the filled form too.
 */
#include "demo_forms.h"

#include "demo_rows.h"
#include "test_server.h"

#include <string>

namespace testserver {

namespace {
// The page of a template: its title, its own fields, then the signature pad that every demo
// template shares (the template draws on it itself).
std::string demoFormPage(const std::string& title, const std::string& fields)
{
    // Title and fields go into the page unescaped, so callers pass finished HTML; the title
    // appears both in the head and as the heading. In the script, each pointerdown begins a new
    // path, which keeps separate strokes from being joined. The pointerup listener is on the
    // window rather than the canvas, so a stroke also ends when the pointer is released outside
    // the pad.
    return "<!DOCTYPE html><html><head><title>" + title
        + "</title><style>"
          "body{font-family:'Open Sans',Arial,sans-serif;margin:24px;color:#263238}"
          "h1{font-size:20px;color:#1565C0}label{display:block;margin:10px 0 4px}"
          "input[type=text],select,textarea{width:360px;padding:4px}"
          "canvas{border:1px solid #90A4AE;border-radius:4px}</style></head><body>"
          "<h1>"
        + title + "</h1>" + fields
        + "<label>Signature du client</label>"
          "<canvas id=\"canvasClient\" name=\"canvasClient\" width=\"360\" height=\"90\"></canvas>"
          "<script>(function(){var c=document.getElementById('canvasClient');"
          "var g=c.getContext('2d');var down=false;g.lineWidth=2;g.strokeStyle='#1A237E';"
          "c.addEventListener('pointerdown',function(e){down=true;g.beginPath();"
          "g.moveTo(e.offsetX,e.offsetY);});"
          "c.addEventListener('pointermove',function(e){if(down){g.lineTo(e.offsetX,e.offsetY);"
          "g.stroke();}});window.addEventListener('pointerup',function(){down=false;});})();"
          "</script></body></html>";
}

// A data URL, so the image travels inside the JSON as plain text. The compiler joins the adjacent
// literals into one string; a space or line break inside them would become part of the value.
const char demoSignature[]
    = "data:image/png;base64,"
      "iVBORw0KGgoAAAANSUhEUgAAAHgAAAAoCAYAAAA16j4lAAAArElEQVR42u3awRGAMAgFUYuwCEu0e23BQ4QAb2c8asJ"
      "flYzmOAAAAAAAQFnO636+HJJqKpboIWKJLio34lwkyM2+DjYTS/QguSQPkEvyJnI7j0nuoLHJJVm/1ZfJJVmIJI/rdSQ"
      "PCCxrzuVurMpPQ/Tcy2XV4VUXVUOp/t9tsRL5jdxKuVFd4Vmt/O/acQW6ssaUrOyc+L/m1LzsfRqQFbFD8iJWXgAAAAB"
      "QkBcpzvi7BRyw4QAAAABJRU5ErkJggg==";
} // namespace

void seedDemoForms(TestServer& server)
{
    RowStore& store = server.store();
    // The two `premiere_visite` radios share a name, so the browser lets only one be chosen and
    // the form has a single value for both. The empty first option of `adresse_par` lets the
    // question stay unanswered.
    const std::string intake = demoFormPage("Questionnaire d'accueil",
        "<label>Nom <input type=\"text\" name=\"person.lastname\"></label>"
        "<label>Prénom <input type=\"text\" name=\"person.firstname\"></label>"
        "<label>Date <input type=\"text\" name=\"today\"></label>"
        "<label><input type=\"checkbox\" name=\"consentement\"> J'accepte le traitement de mes "
        "données</label>"
        "<label>Première visite ?</label>"
        "<label><input type=\"radio\" name=\"premiere_visite\" value=\"oui\"> Oui</label>"
        "<label><input type=\"radio\" name=\"premiere_visite\" value=\"non\"> Non</label>"
        "<label>Adressé par <select name=\"adresse_par\"><option value=\"\"></option>"
        "<option value=\"medecin\">Médecin</option><option value=\"proche\">Un proche</option>"
        "<option value=\"internet\">Internet</option></select></label>"
        "<label>Motif de la consultation <textarea name=\"motif\" rows=\"3\"></textarea></label>");
    // This is row 2, the number that the filled form below gives as its `id_form`. The template
    // belongs to no contact, hence the empty `resource` and the zero `id_resource`.
    store.insert("public.form",
        demoTenantRow(2,
            { { "name", "Questionnaire d'accueil" },
                { "description", "À remplir à la première visite" }, { "note", "" },
                { "html", intake }, { "id_form", 0 }, { "id_resource", 0 }, { "resource", "" },
                { "id_category", 1 }, { "lang", "fr" }, { "date", demoToday() } }));
    // Unlike `adresse_par` above, the `zone` list has no empty option, so a browser shows "Dos"
    // selected from the start.
    const std::string pain = demoFormPage("Suivi de la douleur",
        "<label>Patient <input type=\"text\" name=\"person.name\"></label>"
        "<label><input type=\"checkbox\" name=\"douleur_nocturne\"> Douleur la nuit</label>"
        "<label>Intensité</label>"
        "<label><input type=\"radio\" name=\"intensite\" value=\"faible\"> Faible</label>"
        "<label><input type=\"radio\" name=\"intensite\" value=\"moderee\"> Modérée</label>"
        "<label><input type=\"radio\" name=\"intensite\" value=\"forte\"> Forte</label>"
        "<label>Zone <select name=\"zone\"><option value=\"dos\">Dos</option>"
        "<option value=\"epaule\">Épaule</option><option value=\"genou\">Genou</option>"
        "</select></label>"
        "<label>Observations <textarea name=\"observations\" rows=\"3\"></textarea></label>");
    store.insert("public.form",
        demoTenantRow(3,
            { { "name", "Suivi de la douleur" }, { "description", "Évaluation à chaque séance" },
                { "note", "" }, { "html", pain }, { "id_form", 0 }, { "id_resource", 0 },
                { "resource", "" }, { "id_category", 1 }, { "lang", "fr" },
                { "date", demoToday() } }));

    // Sophie Bernard's intake questionnaire, filled at her first visit.
    Json values = Json::object();
    // Each key repeats an input name of the intake page exactly, dots included. Choices are stored
    // by their `value` attribute, not by their label: "medecin" rather than "Médecin".
    values["person.lastname"] = "Bernard";
    values["person.firstname"] = "Sophie";
    values["today"] = demoToday();
    values["consentement"] = "1";
    values["premiere_visite"] = "oui";
    values["adresse_par"] = "medecin";
    values["motif"] = "Douleurs lombaires depuis trois semaines.";
    // The signature is keyed by the name of the canvas that demoFormPage adds to each template,
    // not by a field of the intake page.
    values["canvasClient"] = demoSignature;
    // Here `html` receives the dumped values instead of a page. The `id_form` of 2 leads back to
    // the intake template for the layout, while `resource` and `id_resource` attach the answers to
    // contact 10, the same one the demo documents use.
    store.insert("public.form",
        demoTenantRow(4,
            { { "name", "Questionnaire d'accueil" },
                { "description", "À remplir à la première visite" }, { "note", "Première visite" },
                { "html", values.dump() }, { "id_form", 2 }, { "id_resource", 10 },
                { "resource", "person" }, { "resource_name", "Sophie Bernard" },
                { "id_category", 1 }, { "lang", "fr" }, { "date", demoToday() } }));
}

} // namespace testserver
