#pragma once

#include <QString>
#include <functional>

class QWidget;

// "Por &Protocolo": asks for the bank's protocol receipt and applies it. With the file's guides
// stored, the protocol is stored on the file and the guide consultation opens on them; without,
// the guides come from the sealed guide file the receipt names (asked for while it is missing or
// refused) and the consultation opens on them. Refusals show their coded message.
void ImportarReciboProtocolo(QWidget *pai);

// The same with the two file choices given (each answers the empty text when the user gives up):
// the receipt, and the sealed guide file when the one the receipt names is missing or refused.
void ImportarReciboProtocolo(QWidget *pai, const std::function<QString(QWidget *)> &escolherRecibo,
                             const std::function<QString(QWidget *)> &escolherGuias);
