#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

// Business-info pairs of a seal, in the order they are written: (key, value).
using TParesEnvelope = QList<QPair<QString, QString>>;

// Seal property names.
inline const char *const PropriedadeNivelRequerido = "ZEVStamp.envelope.requiredlevel";
inline const char *const PropriedadeArquivoConteudo = "ZEVStamp.content.file.name";
inline const char *const PrefixoCampoNegocio = "ZEVStamp.bussinessinfo.field.";
// The index of the first business-info pair; each next pair takes the next one. The level and the
// content file name take index 0.
inline constexpr int PrimeiroIndicePar = 1;

// Seals the component files of PASTA (in the given order) into PASTA/NOMEENVELOPE with the pairs
// as business-info fields. It stops at the first failing call: 1147 when the sealing library,
// one of its functions, its start or its handle fails; 0489 a component could not be put in;
// 0490 a seal property could not be written; 0491 the envelope could not be written. The
// component files are deleted from PASTA in every case. The code is left in UltimoCodigoEnvelope.
bool CriarEnvelope(const QString &pasta, const QString &nomeEnvelope, const TParesEnvelope &pares,
                   const QStringList &componentes);

// Checks PASTA/NOMEENVELOPE and, when IDENTIFICADORESPERADO is not empty, that its "nra" field is
// that one, then takes COMPONENTE out into PASTA. 1147 library; 0488 the envelope is invalid or
// of another file (nothing is taken out); 0489 the component could not be taken out; 0490 the
// closing update failed (the component taken out is deleted again). The caller deletes the
// component when done with it.
bool AbrirEnvelope(const QString &pasta, const QString &nomeEnvelope, const QString &identificadorEsperado,
                   const QString &componente);
// AbrirEnvelope with the envelope's full path and any destination folder.
bool ExtrairDoEnvelope(const QString &caminhoEnvelope, const QString &identificadorEsperado, const QString &componente,
                       const QString &pastaDestino);

// Checks the envelope and takes out into PASTADESTINO its content file, the one its seal names:
// that file's path, or empty with the code (0488, 0489, 0490, 1147) left as ExtrairDoEnvelope
// leaves it. The caller deletes the file when done with it.
QString ExtrairConteudoEnvelope(const QString &caminhoEnvelope, const QString &pastaDestino);

// Checks a base64 CMS signed message that carries its content (not detached): the signature of
// every signer over that content, with the signer certificates the message carries and no trust
// chain. 0491 when it does not hold or cannot be read.
bool VerificarAssinatura(const QString &mensagemAssinada);

// The code the last envelope operation of the process left (empty after a success) and why, in
// words (the sealing library's reason, or the check that refused).
QString UltimoCodigoEnvelope();
QString UltimoMotivoEnvelope();
