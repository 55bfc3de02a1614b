/*
 * Tests reading and applying a protocol receipt, an XML file with a footer and a body, against a
 * database seeded with two files, each with a registry row and an employer row, and three guides,
 * two on kArquivo and one on kOutro. TReciboProtocolo is used in order: Ler parses the receipt,
 * Aplicar stores the protocol or answers SemGuias when the named file's guides are gone, and
 * ImportarGuias then restores the guides from the sealed envelope and stores the protocol. Estado
 * takes a text snapshot of protocol columns and guide ownership so that refused cases can show
 * nothing changed. The last test drives the same flow through "torvcli protocolo importar".
 */
#include "ApoioAssinante.h"
#include "ApoioCli.h"
#include "ApoioEnvelope.h"

#include "unDatas.h"
#include "unEnvelope.h"
#include "unProtocolo.h"
#include "unReciboProtocolo.h"
#include "unSistema.h"
#include "unTBackup.h"

#include <QDateTime>
#include <QMap>

namespace
{

// The two file identifiers differ only in their last digit, which is the part Estado keeps for
// each guide.
const QString kArquivo = QStringLiteral("202407011234560000000000000001");
const QString kOutro = QStringLiteral("202407011234560000000000000002");
// Both the guide table's name and the base name of its export file, which is sealed as kGuias +
// ".txt".
const QString kGuias = QStringLiteral("SFGTBG08_GUIA_TOTALIZADORA");
// ISO text that ConferirProtocolo compares with the stored send date and that the command line
// prints as 15/07/2024.
const QString kDataProtocolo = QStringLiteral("2024-07-15T10:30:00");

// The elements of a receipt; an element set to the empty text is left out.
using TCampos = QMap<QString, QString>;

class ReciboProtocolo : public TTesteEnvelope
{
protected:
    // The base SetUp's ASSERTs only leave that function, so a fatal failure there must stop this
    // one before it seeds rows.
    void SetUp() override
    {
        TTesteEnvelope::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        // Each file gets a registry row and, through GravarEmpresa, an employer row;
        // ConferirProtocolo later checks that only kArquivo's rows carry a protocol.
        for (const QString &id : {kArquivo, kOutro}) {
            Executar(
                QStringLiteral("INSERT INTO SFGTBG13_ARQUIVO (NU_IDENTIFICADOR_ARQUIVO, NU_ARQUIVO) VALUES ('%1', 3)")
                    .arg(id));
            TProtocolo p;
            ASSERT_TRUE(p.GravarEmpresa(id, {1, 11222333000181, QStringLiteral("ALFA")}));
        }
        // Barcodes of 48 equal digits make Estado's three-character prefixes readable: after
        // seeding, the guide part of the snapshot is "111/1 222/1 333/2".
        InserirGuia(QString(48, QLatin1Char('1')), kArquivo, 150.25);
        InserirGuia(QString(48, QLatin1Char('2')), kArquivo, 80);
        InserirGuia(QString(48, QLatin1Char('3')), kOutro, 99);
    }

    void InserirGuia(const QString &codigo, const QString &id, double valor) const
    {
        // The amount goes in unquoted through QString::arg(double), so 150.25 is written as 150.25
        // and 80 as 80.
        Executar(QStringLiteral("INSERT INTO SFGTBG08_GUIA_TOTALIZADORA (CO_BARRAS, NU_IDENTIFICADOR_ARQUIVO, "
                                "NU_TIPO_INSCRICAO_GUIA, NU_INSCRICAO_GUIA, NO_RAZAO_SOCIAL, VR_TOTAL_RECOLHIDO) "
                                "VALUES ('%1', '%2', 1, 11222333000181, 'ALFA', %3)")
                     .arg(codigo, id)
                     .arg(valor));
    }

    // The sealed guide file as the closing writes it: the export of the guides the selection
    // picks beside the guide file, under the given "nra".
    QString Selar(const QString &nra, const QString &selecao, const QString &nome = QStringLiteral("GuiaTORV.KDF"))
    {
        // Exports the guide rows the selection picks into the work folder; with an empty selection
        // the export also carries kOutro's guide, which is what the "guias de outro arquivo no
        // envelope" case relies on.
        TBackup exportacao(kGuias, selecao);
        EXPECT_TRUE(exportacao.ExportarTabelas(Trabalho()));
        // The version file named by TBackup is deleted from the work folder; only the table's .txt
        // and the guide file are sealed.
        QFile::remove(NoTrabalho(TBackup::NomeArquivoVersao()));
        Gravar(NoTrabalho(QStringLiteral("GuiaTORV.KD")), QByteArray("00 linhas do arquivo\r\n"));
        // On failure, the envelope library's last reason is printed.
        EXPECT_TRUE(CriarEnvelope(Trabalho(), nome, {{QStringLiteral("nra"), nra}},
                                  {kGuias + QStringLiteral(".txt"), QStringLiteral("GuiaTORV.KD")}))
            << UltimoMotivoEnvelope().toStdString();
        // The default name matches the receipt's "info" element, so the path returned here is the
        // one Aplicar reports in ArquivoGuias.
        return NoTrabalho(nome);
    }

    QString SelarDoArquivo()
    {
        // The regular envelope: nra is kArquivo and only kArquivo's two guides are exported.
        return Selar(kArquivo, QStringLiteral(" WHERE NU_IDENTIFICADOR_ARQUIVO = '%1'").arg(kArquivo));
    }

    // After sealing, removing the guides from the database sends Aplicar down the SemGuias path.
    void ApagarGuiasDoArquivo() const
    {
        Executar(QStringLiteral("DELETE FROM SFGTBG08_GUIA_TOTALIZADORA WHERE NU_IDENTIFICADOR_ARQUIVO = '%1'")
                     .arg(kArquivo));
    }

    TCampos Campos() const
    {
        // The valid receipt: signature is the base64 of m_assinante's signature over "recibo
        // NOLVA", content_id names kArquivo, and info names the sealed guide file.
        return {{QStringLiteral("signature"), QString::fromLatin1(m_assinante.Assinar("recibo NOLVA").toBase64())},
                {QStringLiteral("content_id"), kArquivo},
                {QStringLiteral("protocol_id"), QStringLiteral("PRT-2024-000987")},
                {QStringLiteral("protocol_date"), kDataProtocolo},
                {QStringLiteral("info"), QStringLiteral("GuiaTORV.KDF")}};
    }

    // Writes the receipt beside the sealed files: "footer" and "body" under the document element.
    QString Recibo(const TCampos &campos)
    {
        // Footer elements are written in a fixed order, and any element whose value is empty is
        // left out entirely, which is how the "sem ..." cases build a receipt lacking that
        // element.
        QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<receipt>\n  <footer>\n";
        for (const char *nome : {"signature", "content_id", "protocol_id", "protocol_date"})
            if (!campos.value(QLatin1String(nome)).isEmpty())
                xml += QStringLiteral("    <%1>%2</%1>\n")
                           .arg(QLatin1String(nome), campos.value(QLatin1String(nome)))
                           .toUtf8();
        xml += "  </footer>\n  <body>\n";
        // "info" is the only body element and is likewise omitted when empty.
        if (!campos.value(QStringLiteral("info")).isEmpty())
            xml += "    <info>" + campos.value(QStringLiteral("info")).toUtf8() + "</info>\n";
        xml += "  </body>\n</receipt>\n";
        // Every call writes the same recibo.xml, so each case overwrites the previous receipt.
        const QString caminho = NoTrabalho(QStringLiteral("recibo.xml"));
        Gravar(caminho, xml);
        return caminho;
    }

    // What the receipt may change: the protocol of both files, on their registry and employer
    // rows, and the guides.
    QString Estado() const
    {
        // Each registry and employer row becomes "SFGTBG13:<id>=<protocol>@<date>" or
        // "SFGTBG15:…", from the table name's first eight characters; ORDER BY 1 keeps the text
        // stable between snapshots.
        QStringList partes;
        for (const QString &tabela : {QStringLiteral("SFGTBG13_ARQUIVO"), QStringLiteral("SFGTBG15_ENVIO_EMPRESA")}) {
            auto r = Banco().OpenQuery(QStringLiteral("SELECT NU_IDENTIFICADOR_ARQUIVO, CO_PROTOCOLO, "
                                                      "DT_ENVIO_PROTOCOLO FROM %1 ORDER BY 1")
                                           .arg(tabela));
            for (; !r->Fim(); r->Proximo())
                partes << tabela.left(8) + QLatin1Char(':') +
                              r->Campo(QStringLiteral("NU_IDENTIFICADOR_ARQUIVO")).AsString() + QLatin1Char('=') +
                              r->Campo(QStringLiteral("CO_PROTOCOLO")).AsString() + QLatin1Char('@') +
                              r->Campo(QStringLiteral("DT_ENVIO_PROTOCOLO")).AsString();
        }
        // Each guide becomes the first three characters of its barcode and the last digit of its
        // file, e.g. "222/1", so deleted, restored or moved guides change the snapshot.
        auto g = Banco().OpenQuery(
            QStringLiteral("SELECT CO_BARRAS, NU_IDENTIFICADOR_ARQUIVO FROM SFGTBG08_GUIA_TOTALIZADORA ORDER BY 1"));
        for (; !g->Fim(); g->Proximo())
            partes << g->Campo(QStringLiteral("CO_BARRAS")).AsString().left(3) + QLatin1Char('/') +
                          g->Campo(QStringLiteral("NU_IDENTIFICADOR_ARQUIVO")).AsString().right(1);
        return partes.join(QLatin1Char(' '));
    }

    // The protocol stored on the file's registry row and on its employer row.
    void ConferirProtocolo() const
    {
        // Localizar loads kArquivo's registry row; the stored date goes through
        // Datas::ParaQDateTime to be compared with the ISO text.
        TProtocolo p;
        ASSERT_TRUE(p.Localizar(kArquivo));
        EXPECT_EQ(p.Protocolo, QStringLiteral("PRT-2024-000987"));
        EXPECT_EQ(Datas::ParaQDateTime(p.DataEnvio), QDateTime::fromString(kDataProtocolo, Qt::ISODate));
        EXPECT_EQ(Contar(QStringLiteral("SFGTBG15_ENVIO_EMPRESA WHERE CO_PROTOCOLO = 'PRT-2024-000987' AND "
                                        "NU_IDENTIFICADOR_ARQUIVO = '%1'")
                             .arg(kArquivo)),
                  1);
        // Exactly one registry row carries a protocol, so kOutro's row was left without one.
        EXPECT_EQ(Contar(QStringLiteral("SFGTBG13_ARQUIVO WHERE CO_PROTOCOLO IS NOT NULL")), 1);
    }

    // Signer whose output Campos puts in valid receipts; RecibosRecusados builds a second one with
    // the same arguments for a signature that must not be accepted.
    const TAssinante m_assinante{-1, 365};
};

// With the file's guides stored, the protocol goes on the file; the other file keeps none.
TEST_F(ReciboProtocolo, GuiasPresentesGravamOProtocolo)
{
    // Ler's Mensagem and Motivo are printed if the receipt cannot be read.
    TReciboProtocolo recibo;
    ASSERT_TRUE(recibo.Ler(Recibo(Campos()))) << recibo.Mensagem.toStdString() << recibo.Motivo.toStdString();
    EXPECT_EQ(recibo.Aplicar(), TReciboProtocolo::TSituacao::Protocolado) << recibo.Mensagem.toStdString();
    ConferirProtocolo();
}

// Each refused receipt names its code and changes nothing.
TEST_F(ReciboProtocolo, RecibosRecusados)
{
    // Snapshot before any refused receipt; each case must leave it identical.
    const QString antes = Estado();
    const TAssinante outro(-1, 365);
    QByteArray alterada = outro.Assinar("recibo NOLVA");
    // On top of coming from another signer, the signature has one bit flipped in its third byte
    // from the end.
    alterada[alterada.size() - 3] = static_cast<char>(alterada[alterada.size() - 3] ^ 0x10);
    struct TCaso {
        const char *nome;
        QString elemento;
        QString valor;
        QString codigo;
    };
    // Each case replaces one element of the valid receipt; an empty value removes the element, and
    // the expected code is what Mensagem must hold.
    const QVector<TCaso> casos = {
        {"assinatura que não confere", QStringLiteral("signature"), QString::fromLatin1(alterada.toBase64()),
         QStringLiteral("0491")},
        {"assinatura que não é uma mensagem assinada", QStringLiteral("signature"), QStringLiteral("QUJD"),
         QStringLiteral("0491")},
        {"sem assinatura", QStringLiteral("signature"), QString(), QStringLiteral("0385")},
        {"sem identificação do arquivo", QStringLiteral("content_id"), QString(), QStringLiteral("0385")},
        {"sem protocolo", QStringLiteral("protocol_id"), QString(), QStringLiteral("0385")},
        {"data ilegível", QStringLiteral("protocol_date"), QStringLiteral("amanhã"), QStringLiteral("0385")},
        {"arquivo não identificável", QStringLiteral("content_id"), QStringLiteral("2024' OR 1=1 --"),
         QStringLiteral("0486")},
    };
    for (const TCaso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        TCampos campos = Campos();
        campos[caso.elemento] = caso.valor;
        TReciboProtocolo recibo;
        // Some refusals happen already in Ler, such as a missing element or an unreadable date, so
        // Aplicar is called only when reading succeeded; either way Mensagem must carry the code.
        if (recibo.Ler(Recibo(campos))) {
            EXPECT_EQ(recibo.Aplicar(), TReciboProtocolo::TSituacao::Recusado);
        }
        EXPECT_EQ(recibo.Mensagem, caso.codigo) << recibo.Motivo.toStdString();
        EXPECT_EQ(Estado(), antes);
    }
    // A truncated document that cannot be parsed.
    Gravar(NoTrabalho(QStringLiteral("quebrado.xml")), "<receipt><footer><signature>");
    TReciboProtocolo recibo;
    EXPECT_FALSE(recibo.Ler(NoTrabalho(QStringLiteral("quebrado.xml"))));
    EXPECT_EQ(recibo.Mensagem, QStringLiteral("0385"));
    // A gigabyte (sparse) is refused before it is parsed.
    {
        QFile grande(NoTrabalho(QStringLiteral("grande.xml")));
        ASSERT_TRUE(grande.open(QIODevice::WriteOnly));
        grande.write("<receipt>");
        // The file grows to 2^30 = 1,073,741,824 bytes; the scope closes it before Ler opens it.
        ASSERT_TRUE(grande.resize(qint64(1) << 30));
    }
    TReciboProtocolo grande;
    EXPECT_FALSE(grande.Ler(NoTrabalho(QStringLiteral("grande.xml"))));
    EXPECT_EQ(grande.Mensagem, QStringLiteral("0385"));
    // The size refusal is told apart from a parse failure only by Motivo, since both give code
    // 0385.
    EXPECT_TRUE(grande.Motivo.contains(QStringLiteral("grande demais"))) << grande.Motivo.toStdString();
}

// Without the file's guides, they come back from the sealed file the receipt names, and the
// protocol is stored with them.
TEST_F(ReciboProtocolo, GuiasAusentesVoltamDoArquivoSelado)
{
    // Seal first, while the guides are still in the database, then delete them, so the envelope is
    // the only source left.
    SelarDoArquivo();
    ApagarGuiasDoArquivo();
    TReciboProtocolo recibo;
    ASSERT_TRUE(recibo.Ler(Recibo(Campos())));
    // Aplicar does not store the protocol here; it only reports SemGuias and the envelope path
    // taken from the receipt.
    ASSERT_EQ(recibo.Aplicar(), TReciboProtocolo::TSituacao::SemGuias) << recibo.Mensagem.toStdString();
    EXPECT_EQ(recibo.ArquivoGuias, NoTrabalho(QStringLiteral("GuiaTORV.KDF")));
    ASSERT_TRUE(recibo.ImportarGuias(recibo.ArquivoGuias))
        << recibo.Mensagem.toStdString() << recibo.Motivo.toStdString();
    // The protocol is stored as part of importing the guides.
    EXPECT_TRUE(recibo.ProtocoloGravado);
    // Both of kArquivo's guides are back, and the total of 3 shows kOutro's guide was kept and
    // nothing was duplicated.
    EXPECT_EQ(Contar(QStringLiteral("SFGTBG08_GUIA_TOTALIZADORA WHERE NU_IDENTIFICADOR_ARQUIVO = '%1'").arg(kArquivo)),
              2);
    EXPECT_EQ(Contar(QStringLiteral("SFGTBG08_GUIA_TOTALIZADORA")), 3);
    ConferirProtocolo();
    // The export file taken out of the envelope does not remain in the work folder.
    EXPECT_FALSE(QFile::exists(NoTrabalho(kGuias + QStringLiteral(".txt"))));
}

// A sealed file of another file, or one whose guide export carries rows of another file, is
// refused with nothing restored or stored.
TEST_F(ReciboProtocolo, ArquivoSeladoDeOutroArquivoERecusado)
{
    struct TCaso {
        const char *nome;
        QString nra;
        QString selecao;
        QString codigo;
    };
    // Each case seals a different wrong envelope: one whose nra names kOutro, and one with the
    // right nra whose export, having no selection, also holds kOutro's guide.
    const QVector<TCaso> casos = {
        {"nra de outro arquivo", kOutro, QStringLiteral(" WHERE NU_IDENTIFICADOR_ARQUIVO = '%1'").arg(kArquivo),
         QStringLiteral("0488")},
        {"guias de outro arquivo no envelope", kArquivo, QString(), QStringLiteral("0104")},
    };
    for (const TCaso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        const QString envelope = Selar(caso.nra, caso.selecao);
        ApagarGuiasDoArquivo();
        // The snapshot is taken after the guides were deleted, so any guide that the refused
        // import restored would show up in the comparison.
        const QString antes = Estado();
        TReciboProtocolo recibo;
        ASSERT_TRUE(recibo.Ler(Recibo(Campos())));
        ASSERT_EQ(recibo.Aplicar(), TReciboProtocolo::TSituacao::SemGuias);
        EXPECT_FALSE(recibo.ImportarGuias(envelope));
        EXPECT_EQ(recibo.Mensagem, caso.codigo) << recibo.Motivo.toStdString();
        EXPECT_EQ(Estado(), antes);
        // The deleted guides are put back, so the next case's Selar exports them again.
        InserirGuia(QString(48, QLatin1Char('1')), kArquivo, 150.25);
        InserirGuia(QString(48, QLatin1Char('2')), kArquivo, 80);
    }
}

// torvcli as a process: the protocol stored and the guides listed, or the refusal's code.
TEST_F(ReciboProtocolo, LinhaDeComando)
{
    // The same "QUJD" signature the refused-receipt cases use, here expected as FE0491 on standard
    // error.
    TCampos ruim = Campos();
    ruim[QStringLiteral("signature")] = QStringLiteral("QUJD");
    const QString reciboRuim = Recibo(ruim);
    // The test's database connection is closed while the child process runs and reopened
    // afterwards, so that Contar and ConferirProtocolo read what the process stored.
    const auto rodar = [this](const QStringList &argumentos) {
        Sistema::FecharBaseDados();
        const TSaidaTorvcli s =
            RodarTorvcli(Pasta(), QStringList{QStringLiteral("protocolo"), QStringLiteral("importar")} + argumentos);
        EXPECT_TRUE(Sistema::AbrirBaseDados());
        EXPECT_TRUE(s.terminou);
        return s;
    };
    const TSaidaTorvcli recusado = rodar({reciboRuim});
    EXPECT_EQ(recusado.codigo, 1);
    EXPECT_TRUE(recusado.erro.contains(QStringLiteral("FE0491"))) << recusado.erro.toStdString();
    EXPECT_EQ(Contar(QStringLiteral("SFGTBG13_ARQUIVO WHERE CO_PROTOCOLO IS NOT NULL")), 0);

    // With no receipt argument the command exits with 2.
    EXPECT_EQ(rodar({}).codigo, 2);

    SelarDoArquivo();
    ApagarGuiasDoArquivo();
    // The regular flow: the guides are missing, so the process must restore them from the sealed
    // envelope before storing the protocol.
    const TSaidaTorvcli s = rodar({Recibo(Campos())});
    EXPECT_EQ(s.codigo, 0) << s.erro.toStdString();
    EXPECT_TRUE(s.saida.contains(QStringLiteral("Protocolo: PRT-2024-000987"))) << s.saida.toStdString();
    EXPECT_TRUE(s.saida.contains(QStringLiteral("Data do protocolo: 15/07/2024"))) << s.saida.toStdString();
    // One "Guia: " line for each restored guide, two for kArquivo.
    EXPECT_EQ(s.saida.count(QStringLiteral("Guia: ")), 2) << s.saida.toStdString();
    ConferirProtocolo();
}

} // namespace
