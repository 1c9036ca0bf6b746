#pragma once

#include <string>

namespace testserver {

class TestServer;

// The demo tenant's documents: a PDF, a picture and a text attached to Sophie Bernard (contact
// 10), their content inside the rows.
void seedDemoDocuments(TestServer& server);
// The demo tenant's activity log about Sophie Bernard and the company Atelier Horizon.
void seedDemoActivity(TestServer& server);

// A small PDF of `pages` pages, each with a title and a few lines of text.
std::string demoPdf(int pages);
// A PNG picture `width` x `height`: a gradient with a framed disc.
std::string demoPng(int width, int height);

} // namespace testserver
