#pragma once

#include "unDatas.h"

#include <QString>

// The bank's receipt of a rescission guide file: an XML document whose "footer" carries the
// signed message ("signature"), the identifier of the sealed file ("content_id"), the protocol
// code ("protocol_id") and its date ("protocol_date"), and whose "body" names in "info" the
// sealed guide file it answers.
//
// Codes left in Mensagem: "0385" the receipt is incomplete or unreadable; the envelope's own code
// when the signature does not hold ("0491") or the sealed file cannot be opened or is of another
// file ("0488", "0489", "1147"); "0486" the file's guides cannot be read; "0487" its registry row
// cannot be read; "0104" the guides the sealed file carries were refused; the registry's code
// when the protocol could not be stored. Nothing changes in the database on any refusal.
class TReciboProtocolo
{
public:
    enum class TSituacao {
        Recusado,    // Mensagem says why
        Protocolado, // the protocol is stored on the file's registry; its guides are there
        SemGuias,    // the file's guides are not stored yet: ImportarGuias with the sealed file
    };

    // Reads the receipt and checks its signature.
    bool Ler(const QString &caminho);
    // Stores the protocol when the file and its guides are there.
    TSituacao Aplicar();
    // Restores the file's guides from the sealed guide file (only rows of Identificador, only
    // from an envelope whose "nra" is Identificador), then stores the protocol on the file's
    // registry row when the file is registered.
    bool ImportarGuias(const QString &arquivoGuias);

    QString Assinatura;
    QString Identificador;
    QString Protocolo;
    TDateTime DataProtocolo = DataVazia;
    // The guide file the receipt names, resolved against the receipt's folder.
    QString ArquivoGuias;
    // Whether ImportarGuias also stored the protocol.
    bool ProtocoloGravado = false;

    QString Mensagem;
    QString Motivo; // in words, when there is something to add to the code

private:
    bool Recusar(const QString &codigo, const QString &motivo = QString());
    bool GravarProtocolo(bool exigirRegistro);
};
