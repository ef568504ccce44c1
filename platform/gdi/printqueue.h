// The print queues of CUPS, where printer DCs that name a queue send their documents: a printer
// DC made for the device name "Printer" writes a PDF file (the data root's Print folder, or the
// document's output path); any other device name is a CUPS queue, to which the finished PDF goes
// as one job (application/pdf) when the document ends.
#pragma once
#include <string>
#include <vector>

// The device name of the PDF file printer.
inline constexpr const char kFilePrinterName[] = "Printer";

struct PrintQueueInfo {
  std::string name;         // the queue (and, after a '/', the instance), as CreateDC takes it
  std::string description;  // the queue's "printer-info", UTF-8; may be empty
  bool isDefault = false;
};

// The queues CUPS offers (the server of CUPS_SERVER or the client configuration), the default
// one first; empty when CUPS answers nothing.
std::vector<PrintQueueInfo> PrintQueueList();
// Sends a finished PDF file to the queue as one job titled `title` (UTF-8). The job's id, or 0
// with the server's reason in *error.
int PrintQueueSubmit(const std::string& queue, const std::string& pdfPath, const std::string& title, std::string* error);
// Why the calling thread's last document sent to a queue was refused; empty when it was taken.
std::string PrintQueueLastError();
void PrintQueueSetLastError(std::string error);
