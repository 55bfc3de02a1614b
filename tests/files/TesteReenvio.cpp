// The processed-guide resend request: each guide checked as it comes in, the file read back from
// its envelope field by field, the registry rows it leaves, and the requests that leave nothing.
#include "ApoioReenvio.h"
#include "ApoioSelagem.h"

#include "unProtocolo.h"

#include <functional>

using namespace ApoioReenvio;
using U = TUtilitarios;

namespace
{

QString Brancos(int n)
{
    return QString(n, QLatin1Char(' '));
}

class Reenvio : public TTesteReenvio
{
protected:
    // Destino is filled before Gerar so generation runs without asking for a file; the failure
    // test shows that an empty Destino makes Gerar return false with an empty Mensagem.
    bool Gerar(TSolicitacaoReenvio &reenvio)
    {
        reenvio.Destino = DestinoReenvio();
        return reenvio.Gerar();
    }
    // The day the registry says the file was generated, "ddmmyyyy".
    QString DiaGeracao() const
    {
        // Linhas returns dates as dd/mm/yyyy (compare the 15/07/2024 in the registry test), so
        // dropping the slashes gives the header's ddmmyyyy. value(0) takes the single file row and
        // gives an empty string when there is none.
        return Linhas(QStringLiteral("SELECT CAST(DT_GERACAO_ARQUIVO AS DATE) FROM SFGTBG13_ARQUIVO"))
            .value(0)
            .remove(QLatin1Char('/'));
    }
};

// ------------------------------------------------------------------------------ a guide coming in

TEST_F(Reenvio, CadaGuiaRecusadaComSeuCodigoESeuCampo)
{
    // Every case lambda captures this 48-digit typed line by reference, so it must stay in scope
    // until the loop ends.
    const QString linha = Linha(CodigoA);
    // The same line with one check digit changed (the blocks' digits 12, 24, 36, 48).
    const auto trocarDigito = [&linha](int posicao) {
        QString outra = linha;
        outra[posicao - 1] = QChar(u'0' + (outra[posicao - 1].digitValue() + 1) % 10);
        return TGuiaReenvio::CamposDaLinha(outra);
    };
    // Each case edits a valid guide. It gives the message code Incluir must set and the field it
    // must blame.
    struct TCaso {
        const char *nome;
        std::function<void(TGuiaReenvio &)> mudar;
        const char *codigo; // "" when the guide is taken
        TCampoGuia campo;
    };
    // Only the first two cases are accepted: the mask is stripped, and a CEI passes with type 2.
    // With an empty inscription and type 0, the code is 0240, not 0239, so the inscription is
    // checked before the type. A 14-digit CNPJ given as type 2 fails like a CEI with a bad check
    // digit (0018).
    const std::vector<TCaso> casos = {
        {"CNPJ com máscara", [](TGuiaReenvio &g) { g.Inscricao = QStringLiteral("11.222.333/0001-81"); }, "",
         TCampoGuia::Nenhum},
        {"CEI", [](TGuiaReenvio &g) { g.TipoInscricao = 2, g.Inscricao = QString::number(CeiA); }, "",
         TCampoGuia::Nenhum},
        {"inscrição só com a máscara", [](TGuiaReenvio &g) { g.Inscricao = QStringLiteral("  .   .   /    -  "); },
         "0240", TCampoGuia::Inscricao},
        {"inscrição vazia antes do tipo", [](TGuiaReenvio &g) { g.Inscricao.clear(), g.TipoInscricao = 0; }, "0240",
         TCampoGuia::Inscricao},
        {"tipo não escolhido", [](TGuiaReenvio &g) { g.TipoInscricao = 0; }, "0239", TCampoGuia::TipoInscricao},
        {"CNPJ com dígito errado", [](TGuiaReenvio &g) { g.Inscricao = QStringLiteral("11222333000182"); }, "0021",
         TCampoGuia::Inscricao},
        {"CEI com dígito errado",
         [](TGuiaReenvio &g) { g.TipoInscricao = 2, g.Inscricao = QStringLiteral("101234567898"); }, "0018",
         TCampoGuia::Inscricao},
        {"CNPJ como CEI", [](TGuiaReenvio &g) { g.TipoInscricao = 2; }, "0018", TCampoGuia::Inscricao},
        {"data vazia", [](TGuiaReenvio &g) { g.DataPagamento = DataVazia; }, "0063", TCampoGuia::DataPagamento},
        {"data inválida", [](TGuiaReenvio &g) { g.DataPagamento = DataInvalida; }, "0063", TCampoGuia::DataPagamento},
        {"primeiro dígito vazio", [](TGuiaReenvio &g) { g.Campos[1].clear(); }, "0241", TCampoGuia::LinhaDigitavel},
        {"último grupo em branco", [](TGuiaReenvio &g) { g.Campos[6] = QStringLiteral("   "); }, "0241",
         TCampoGuia::LinhaDigitavel},
        {"quarto dígito errado, os outros certos", [&](TGuiaReenvio &g) { g.Campos = trocarDigito(48); }, "0242",
         TCampoGuia::LinhaDigitavel},
        {"primeiro dígito errado", [&](TGuiaReenvio &g) { g.Campos = trocarDigito(12); }, "0242",
         TCampoGuia::LinhaDigitavel},
        {"grupo curto", [](TGuiaReenvio &g) { g.Campos[4].chop(1); }, "0242", TCampoGuia::LinhaDigitavel},
        {"letra num grupo", [](TGuiaReenvio &g) { g.Campos[2][3] = QLatin1Char('A'); }, "0242",
         TCampoGuia::LinhaDigitavel},
        // The same 48 digits, split elsewhere: the blocks are not the ones the user typed.
        {"dígitos certos nos campos errados",
         [&linha](TGuiaReenvio &g) {
             // The blocks now hold 10 and 2 digits. Joined, they still spell the same 48 digits,
             // yet the line is refused, so each field is checked on its own and not as one string.
             g.Campos[0] = linha.left(10);
             g.Campos[1] = linha.mid(10, 2);
         },
         "0242", TCampoGuia::LinhaDigitavel},
    };
    for (const TCaso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        // A fresh guide and a fresh request for each case keep one case's edit or refusal out of
        // the next.
        TGuiaReenvio guia = Guia(1, QString::number(CnpjA), PagamentoA, CodigoA);
        caso.mudar(guia);
        TSolicitacaoReenvio reenvio;
        // An empty codigo (first character NUL) marks an accepted guide.
        const bool aceita = *caso.codigo == '\0';
        EXPECT_EQ(reenvio.Incluir(guia), aceita);
        EXPECT_EQ(reenvio.Mensagem, QLatin1String(caso.codigo));
        EXPECT_EQ(reenvio.CampoRecusado, caso.campo);
        // A refused guide is never added to Guias.
        EXPECT_EQ(reenvio.Guias.size(), aceita ? 1 : 0);
    }
}

TEST_F(Reenvio, LinhaJaListadaOuEmpresaJaListadaRecusadas)
{
    TSolicitacaoReenvio reenvio;
    // This first guide is kept, and every case below is checked against it.
    ASSERT_TRUE(reenvio.Incluir(Guia(1, QString::number(CnpjA), PagamentoA, CodigoA)))
        << reenvio.Mensagem.toStdString();
    struct TCaso {
        const char *nome;
        TGuiaReenvio guia;
        const char *codigo;
        TCampoGuia campo;
    };
    // A repeated typed line gets 0471 even when the date and the employer differ, so duplicates
    // are found by the line alone. The masked form of CnpjA is recognised as the same employer
    // (0386), so inscriptions are compared unmasked.
    const std::vector<TCaso> casos = {
        {"a mesma guia", Guia(1, QString::number(CnpjA), PagamentoA, CodigoA), "0471", TCampoGuia::LinhaDigitavel},
        {"a mesma linha com outra data e outra empresa", Guia(2, QString::number(CeiA), PagamentoB, CodigoA), "0471",
         TCampoGuia::LinhaDigitavel},
        // The registry keys an employer entry by file and inscription.
        {"outra guia da mesma empresa", Guia(1, QStringLiteral("11.222.333/0001-81"), PagamentoB, CodigoB), "0386",
         TCampoGuia::Inscricao},
    };
    for (const TCaso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        EXPECT_FALSE(reenvio.Incluir(caso.guia));
        EXPECT_EQ(reenvio.Mensagem, QLatin1String(caso.codigo));
        EXPECT_EQ(reenvio.CampoRecusado, caso.campo);
    }
    // None of the refusals added a guide.
    EXPECT_EQ(reenvio.Guias.size(), 1);
    // A guide with both a new line and a new employer is still accepted after the refusals.
    EXPECT_TRUE(reenvio.Incluir(Guia(2, QString::number(CeiA), PagamentoB, CodigoB))) << reenvio.Mensagem.toStdString();
    EXPECT_EQ(reenvio.Guias.size(), 2);
}

TEST_F(Reenvio, CamposDaLinhaDigitadaNumaPecaSo)
{
    const QString linha = Linha(CodigoA);
    // A space and a dot are put inside the line, and the split still follows digit counts of
    // 11/1/11/1/11/1/11/1.
    const TGuiaReenvio::TCampos campos = TGuiaReenvio::CamposDaLinha(
        linha.left(11) + QStringLiteral(" ") + linha.mid(11, 13) + QStringLiteral(".") + linha.mid(24));
    const TGuiaReenvio guia{.Campos = campos};
    // LinhaDigitavel joins the eight fields with single spaces: positions 0–10, 11, 12–22, 23,
    // 24–34, 35, 36–46 and 47.
    EXPECT_EQ(guia.LinhaDigitavel(),
              QStringList({linha.mid(0, 11), linha.mid(11, 1), linha.mid(12, 11), linha.mid(23, 1), linha.mid(24, 11),
                           linha.mid(35, 1), linha.mid(36, 11), linha.mid(47, 1)})
                  .join(QLatin1Char(' ')));
    // The 44-character bar code is rebuilt from the typed fields.
    EXPECT_EQ(guia.CodigoBarras(), CodigoA);
    // A digit too many stays in the last field, where the check refuses it.
    EXPECT_EQ(TGuiaReenvio::CamposDaLinha(linha + QLatin1Char('7'))[7], linha.right(1) + QLatin1Char('7'));
}

// ------------------------------------------------------------------------------ the file

TEST_F(Reenvio, UmaGuiaDaTresLinhasSeladasComOsCamposDoSelo)
{
    // The responsible employer gets a name longer than the header's room for it, so the cut shows
    // in linhas[0]. The full name shows in the business fields.
    Executar(QStringLiteral("UPDATE SFGTBG02_EMPRESA SET NO_RAZAO_SOCIAL = 'ESCRITORIO CONTABIL CENTRAL LTDA' "
                            "WHERE IC_ESTADO_EMPRESA = 'R'"));
    TSolicitacaoReenvio reenvio;
    // The masked inscription is accepted. linhas[1] shows it stored unmasked after record type 1
    // and inscription type 1.
    ASSERT_TRUE(reenvio.Incluir(Guia(1, QStringLiteral("11.222.333/0001-81"), PagamentoA, CodigoA)));
    ASSERT_TRUE(Gerar(reenvio)) << reenvio.Mensagem.toStdString();
    const QString id = reenvio.Identificador;
    // The identifier must pass the same check as a protocol code.
    ASSERT_TRUE(TProtocolo::IdentificadorValido(id)) << id.toStdString();
    EXPECT_EQ(reenvio.NomeArquivo, DestinoReenvio());
    // Nothing but the sealed file is left beside it.
    EXPECT_EQ(ArquivosDaSaida(), QStringList{TSolicitacaoReenvio::NomeProposto()});

    const QString dia = DiaGeracao();
    // The envelope at the destination is opened with the identifier and the component name, and
    // the component's lines are returned.
    const QStringList linhas = LinhasSeladas(DestinoReenvio(), id, TSolicitacaoReenvio::NomeComponente());
    ASSERT_EQ(linhas.size(), 3);
    // The responsible party's name cut to 21; the identifier from the header's first 54 positions.
    const QString inicio = QStringLiteral("0") + dia + QStringLiteral("02FGTS1") + QString::number(CnpjC) +
                           QStringLiteral("ESCRITORIO CONTABIL CICP");
    EXPECT_EQ(linhas[0], inicio + id + QStringLiteral("000001"));
    // The character sum of those 54 positions, zero-padded to 13, ends the identifier. For
    // example, a sum of 12345 gives 0000000012345.
    EXPECT_EQ(id.right(13), QStringLiteral("%1").arg(U::SomaCaracteres(inicio), 13, 10, QLatin1Char('0')));
    // ddmmyyyy is reordered to yyyymmdd. For example, 15072024 becomes 20240715.
    EXPECT_EQ(id.left(8), dia.right(4) + dia.mid(2, 2) + dia.left(2)) << "the identifier starts with the date";
    // A guide line is record type, inscription type, 14-digit inscription, payment date and
    // 44-character bar code, then 16 blanks and the six-digit sequence.
    EXPECT_EQ(linhas[1], QStringLiteral("1111222333000181") + QStringLiteral("15072024") + CodigoA + Brancos(16) +
                             QStringLiteral("000002"));
    // The trailer is "9", the guide count in eight digits (00000001 here), 75 blanks and the
    // sequence. 9 + 75 + 6 = 90, which is the width every line must have.
    EXPECT_EQ(linhas[2], QStringLiteral("900000001") + Brancos(75) + QStringLiteral("000003"));
    for (const QString &linha : linhas)
        EXPECT_EQ(linha.size(), TSolicitacaoReenvio::TamanhoLinha);

    // The envelope holds a single component.
    EXPECT_EQ(Componentes(DestinoReenvio()), QStringList{QStringLiteral("GuiaTORV.KD")});
    // The file type 6 here is the NU_ARQUIVO recorded in the registry. The name is the full one,
    // not the header's cut.
    EXPECT_EQ(CamposNegocio(DestinoReenvio()),
              (QStringList{"tparquivo=6", "tpresponsavel=1", "inscresponsavel=" + QString::number(CnpjC),
                           "nomeresponsavel=ESCRITORIO CONTABIL CENTRAL LTDA", "nra=" + id}));
}

TEST_F(Reenvio, CadaGuiaNumaLinhaENoRegistro)
{
    TSolicitacaoReenvio reenvio;
    // The CEI guide is included first, and linhas[1] shows the file keeps that order rather than
    // sorting.
    ASSERT_TRUE(reenvio.Incluir(Guia(2, QString::number(CeiA), PagamentoB, CodigoB)));
    ASSERT_TRUE(reenvio.Incluir(Guia(1, QString::number(CnpjB), PagamentoA, CodigoA)));
    ASSERT_TRUE(Gerar(reenvio)) << reenvio.Mensagem.toStdString();
    const QString id = reenvio.Identificador;
    const QStringList linhas = LinhasSeladas(DestinoReenvio(), id, TSolicitacaoReenvio::NomeComponente());
    ASSERT_EQ(linhas.size(), 4);
    // In the order listed; a CEI zero-padded to 14.
    EXPECT_EQ(linhas[1], QStringLiteral("1200101234567899") + QStringLiteral("20082024") + CodigoB + Brancos(16) +
                             QStringLiteral("000002"));
    EXPECT_EQ(linhas[2], QStringLiteral("1112345678000195") + QStringLiteral("15072024") + CodigoA + Brancos(16) +
                             QStringLiteral("000003"));
    // Two guides give a count of 00000002, and the trailer's sequence becomes 000004.
    EXPECT_EQ(linhas[3], QStringLiteral("900000002") + Brancos(75) + QStringLiteral("000004"));

    // The file under its identifier (also its protocol code), type 6 and the chosen path; one
    // entry per guide with its typed line's digits and its payment date.
    EXPECT_EQ(Linhas(QStringLiteral("SELECT NU_IDENTIFICADOR_ARQUIVO, CO_PROTOCOLO, NU_ARQUIVO, NM_ARQUIVO FROM "
                                    "SFGTBG13_ARQUIVO")),
              QStringList{id + QLatin1Char('|') + id + QStringLiteral("|6|") + DestinoReenvio()});
    // The employer entries are sorted by type and inscription so the comparison does not depend on
    // insertion order. They keep the inscription unpadded and the date as dd/mm/yyyy.
    EXPECT_EQ(Linhas(QStringLiteral("SELECT NU_IDENTIFICADOR_ARQUIVO, NU_TIPO_INSCRICAO_ENVIO, NU_INSCRICAO_ENVIO, "
                                    "CO_BARRAS_ENVIO_EMPRESA, DT_RECOLHIMENTO_ENVIO_EMPRESA FROM "
                                    "SFGTBG15_ENVIO_EMPRESA ORDER BY 2, 3")),
              (QStringList{id + QStringLiteral("|1|12345678000195|") + Linha(CodigoA) + QStringLiteral("|15/07/2024"),
                           id + QStringLiteral("|2|101234567899|") + Linha(CodigoB) + QStringLiteral("|20/08/2024")}));
}

// ------------------------------------------------------------------------------ requests that leave nothing

TEST_F(Reenvio, FalhaNaoDeixaLinhaNoRegistroNemArquivo)
{
    // The failing sealer must outlive the loop, because the first case installs it by reference.
    TSelagemQueFalha selagemQueFalha;
    struct TCaso {
        const char *nome;
        std::function<void(TSolicitacaoReenvio &)> preparar;
        const char *codigo; // "" when the user gave up
    };
    // These are four ways Gerar returns false after a valid Incluir. Giving up leaves Mensagem
    // empty.
    const std::vector<TCaso> casos = {
        {"a selagem falha", [&](TSolicitacaoReenvio &) { InstalarSelagem(&selagemQueFalha); }, "0491"},
        {"sem a biblioteca de lacre",
         [&](TSolicitacaoReenvio &) { QFile::remove(Pasta() + QStringLiteral("/libzevselo.so")); }, "1147"},
        {"nenhuma guia listada", [](TSolicitacaoReenvio &r) { r.Guias.clear(); }, "0088"},
        {"o usuário desiste de escolher o arquivo", [](TSolicitacaoReenvio &r) { r.Destino.clear(); }, ""},
    };
    for (const TCaso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        // Each case first puts back the seal library and the default sealer, because an earlier
        // case removed the library or installed the failing sealer. QFile::copy does not overwrite
        // a file that is already there.
        QFile::copy(QStringLiteral(TORV_ZEVSELO), Pasta() + QStringLiteral("/libzevselo.so"));
        InstalarSelagem(&TSelagemEnvelope::Padrao());
        TSolicitacaoReenvio reenvio;
        // A valid guide and destination mean only preparar can make generation fail.
        ASSERT_TRUE(reenvio.Incluir(Guia(1, QString::number(CnpjA), PagamentoA, CodigoA)));
        reenvio.Destino = DestinoReenvio();
        caso.preparar(reenvio);

        EXPECT_FALSE(reenvio.Gerar());
        EXPECT_EQ(reenvio.Mensagem, QLatin1String(caso.codigo));
        // A failed generation keeps no identifier.
        EXPECT_TRUE(reenvio.Identificador.isEmpty());
        // The file and its employer entries were registered together; both went back.
        EXPECT_EQ(LinhasDoRegistro(), 0);
        EXPECT_TRUE(ArquivosDaSaida().isEmpty()) << ArquivosDaSaida().join(QLatin1Char(' ')).toStdString();
    }
}

} // namespace
