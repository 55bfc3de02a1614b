// The guide file reader: a file as the rescission file writes it validates clean; each broken file
// records its code at the line where it is broken; a record fills the guide records.
#include "ApoioArquivoGuia.h"
#include "BaseTeste.h"

#include "unArqGuia.h"
#include "unRescisao.h"
#include "unResponsavel.h"
#include "unTGuiaEmpresa.h"
#include "unTGuiaTrabalhador.h"
#include "unTrabalhador.h"
#include "unVinculo.h"

#include <functional>

using namespace ApoioArquivoGuia;

namespace
{

struct TAchado {
    int codigo;
    int linha;
    QString conteudo;
};

// Fixture over the database base class; its two helpers read back what the reader recorded and
// turn it into text for assertion messages.
class ArquivoGuia : public TBaseTeste
{
protected:
    // The findings recorded under the guide type, in the order they were recorded.
    QVector<TAchado> Achados() const
    {
        // NU_INCONSISTENCIA orders the rows as they were inserted; the looping tests empty the
        // table before each validation, so these rows belong to that case alone.
        const TResultadoPtr r = Banco().OpenQuery(
            QStringLiteral("SELECT NU_MENSAGEM, NU_LINHA_ERRO, DE_CONTEUDO_CAMPO FROM SFGTBG18_INCONSISTENCIA_ARQUIVO "
                           "WHERE NU_ARQUIVO = 3 ORDER BY NU_INCONSISTENCIA"));
        QVector<TAchado> achados;
        for (r->Primeiro(); !r->Fim(); r->Proximo())
            achados.push_back({static_cast<int>(r->Campo(QStringLiteral("NU_MENSAGEM")).AsInteger()),
                               static_cast<int>(r->Campo(QStringLiteral("NU_LINHA_ERRO")).AsInteger()),
                               r->Campo(QStringLiteral("DE_CONTEUDO_CAMPO")).AsString()});
        return achados;
    }

    // One "linha L código C [conteúdo]" line per finding, joined by newlines and streamed into
    // failed expectations so every recorded finding shows.
    static std::string Descrever(const QVector<TAchado> &achados)
    {
        QStringList texto;
        for (const TAchado &a : achados)
            texto << QStringLiteral("linha %1 código %2 [%3]").arg(a.linha).arg(a.codigo).arg(a.conteudo);
        return texto.join(QLatin1Char('\n')).toStdString();
    }
};

TEST_F(ArquivoGuia, ArquivoComoEscritoValidaSemInconsistencias)
{
    TArqGuia arquivo;
    arquivo.Linhas = TConstrutorGuia::Padrao().Linhas();
    // The other tests address records by index in this 15-line file: 0 the header, 1 and 10 the
    // two employers' records 10, 9 and 13 their records 80, 14 the trailer 90; another count would
    // make those indexes point elsewhere.
    ASSERT_EQ(arquivo.Linhas.size(), 15);
    EXPECT_TRUE(arquivo.Validar()) << Descrever(Achados());
    EXPECT_TRUE(arquivo.Valido());
    EXPECT_TRUE(Achados().isEmpty()) << Descrever(Achados());
}

// Each row breaks one thing of the valid file; the code must be recorded at that line.
TEST_F(ArquivoGuia, CadaDefeitoRegistraSeuCodigoNaSuaLinha)
{
    using TLinhas = QStringList;
    // Each case names the defect, edits the valid lines in place, and gives the code and 1-based
    // line that must be among the findings.
    struct TCaso {
        const char *nome;
        std::function<void(TLinhas &)> quebrar;
        int codigo;
        int linha;
    };
    // Rewrites the key at position 3 of a record with the builder's key for that employer and PIS,
    // moving the record to another worker without touching its other fields.
    const auto trocarPis = [](TLinhas &l, int indice, qint64 cnpj, qint64 pis) {
        Por(l[indice], 3, TConstrutorGuia::Chave(cnpj, pis));
    };
    // A record 10 gets a barcode whose check digits are right but whose amount or date is changed.
    const auto trocarCodigo = [](QString &registro10, qint64 acrescimo, const QString &data, int guia) {
        // The barcode is the 44 characters at position 217 (mid(216, 44)); its amount is the 11
        // digits at mid(220, 11) and its date the 8 at mid(235, 8), which is kept when no date is
        // given.
        const qint64 valor = registro10.mid(220, 11).toLongLong();
        TConstrutorGuia::TrocarCodigo(
            registro10,
            TConstrutorGuia::CodigoBarras(valor + acrescimo, data.isEmpty() ? registro10.mid(235, 8) : data, guia));
    };
    const auto somarUm = [](QString &texto, int indice) {
        // Adds one with wrap-around, so '4' becomes '5' and '9' becomes '0'; a non-digit has
        // digitValue -1 and becomes '0'.
        texto[indice] = QChar(u'0' + (texto[indice].digitValue() + 1) % 10);
    };
    // Several cases copy one valid record over another (l[2] = l[3], l[10] = l[11], l[9] = l[0])
    // so that only the order of record types is broken, not a field.
    const QVector<TCaso> casos = {
        {"registro com 499 posições", [](TLinhas &l) { l[3].chop(1); }, 410, 4},
        {"registro com 501 posições", [](TLinhas &l) { l[5] += QLatin1Char('0'); }, 410, 6},
        {"tipo de registro desconhecido", [](TLinhas &l) { Por(l[8], 1, QStringLiteral("77")); }, 113, 9},
        {"terceira linha é um 42", [](TLinhas &l) { l[2] = l[3]; }, 385, 3},
        {"última linha não é o 90", [](TLinhas &l) { l.removeLast(); }, 385, 14},
        {"42 antes do seu 40", [](TLinhas &l) { l.swapItemsAt(11, 12); }, 135, 12},
        {"80 seguido de 40", [](TLinhas &l) { l[10] = l[11]; }, 135, 12},
        {"42 seguido de 10, sem o 80 da empresa", [](TLinhas &l) { l.removeAt(9); }, 135, 10},
        {"46 seguido de 10", [](TLinhas &l) { l.remove(7, 3); }, 135, 8},
        {"cabeçalho repetido", [](TLinhas &l) { l[9] = l[0]; }, 385, 10},
        {"CNPJ da empresa com dígito errado", [](TLinhas &l) { Por(l[1], 17, QStringLiteral("2")); }, 21, 2},
        {"tipo de inscrição 3", [](TLinhas &l) { Por(l[10], 3, QStringLiteral("3")); }, 129, 11},
        {"PIS com dígito errado", [](TLinhas &l) { Por(l[2], 43, QStringLiteral("0")); }, 109, 3},
        {"valor do 42 com letra", [](TLinhas &l) { Por(l[3], 54 + 13 * 2, QStringLiteral("00000000001A0")); }, 11, 4},
        {"depósito do 80 um centavo acima",
         [](TLinhas &l) {
             // Por takes 1-based positions and mid 0-based offsets: the 15-digit deposit read at
             // mid(53, 15) is written back at 54 one cent higher, e.g. 000000000012345 becomes
             // 000000000012346.
             const qint64 deposito = l[9].mid(53, 15).toLongLong();
             Por(l[9], 54, Num(deposito + 1, 15));
         },
         315, 10},
        {"saldo rescisório do 80 um centavo abaixo",
         [](TLinhas &l) {
             // Same pattern for the 15-digit rescission balance at position 144, one cent lower.
             const qint64 saldo = l[9].mid(143, 15).toLongLong();
             Por(l[9], 144, Num(saldo - 1, 15));
         },
         321, 10},
        {"remuneração do 90 um centavo acima",
         [](TLinhas &l) {
             // The trailer's remuneration is 17 digits wide at position 54.
             const qint64 remuneracao = l[14].mid(53, 17).toLongLong();
             Por(l[14], 54, Num(remuneracao + 1, 17));
         },
         315, 15},
        {"quantidade de 40 no 90", [](TLinhas &l) { Por(l[14], 147, Num(4, 6)); }, 322, 15},
        {"quantidade de 44 no 80", [](TLinhas &l) { Por(l[9], 171, Num(2, 6)); }, 324, 10},
        {"quantidade de 51 no 90", [](TLinhas &l) { Por(l[14], 183, Num(1, 6)); }, 328, 15},
        {"mesmo PIS duas vezes na empresa",
         [&](TLinhas &l) {
             trocarPis(l, 7, CnpjPrimeira, PisB);
             trocarPis(l, 8, CnpjPrimeira, PisB);
         },
         359, 8},
        {"PIS fora da ordem crescente",
         [&](TLinhas &l) {
             // Indexes 2 to 6 are rewritten with PisA and 7 and 8 with PisB, changing the order of
             // the two workers' PIS within the employer.
             for (int i : {2, 3, 4, 5, 6})
                 trocarPis(l, i, CnpjPrimeira, PisA);
             for (int i : {7, 8})
                 trocarPis(l, i, CnpjPrimeira, PisB);
         },
         232, 8},
        {"42 de outro trabalhador", [&](TLinhas &l) { trocarPis(l, 8, CnpjPrimeira, PisB); }, 349, 9},
        {"código de barras repetido na empresa seguinte", [](TLinhas &l) { Por(l[10], 217, l[1].mid(216, 44)); }, 386,
         11},
        {"código de barras em branco", [](TLinhas &l) { Por(l[1], 217, QString(44, QLatin1Char(' '))); }, 241, 2},
        {"código de barras provisório",
         [](TLinhas &l) {
             // All nines in the barcode together with 0000 in the typed-line digits at 285-288.
             Por(l[1], 217, QString(44, QLatin1Char('9')));
             Por(l[1], 285, QStringLiteral("0000"));
         },
         242, 2},
        {"dígito verificador do código de barras errado",
         [&](TLinhas &l) {
             // Only the barcode's fourth character changes; TrocarCodigo writes the rest back as
             // it was.
             QString codigo = l[1].mid(216, 44);
             somarUm(codigo, 3);
             TConstrutorGuia::TrocarCodigo(l[1], codigo);
         },
         242, 2},
        {"dígitos da linha digitável do 10 não conferem", [&](TLinhas &l) { somarUm(l[10], 286); }, 242, 11},
        {"valor do código de barras um centavo acima", [&](TLinhas &l) { trocarCodigo(l[1], 1, QString(), 1); }, 458,
         2},
        {"data do código de barras diferente da data de recolhimento",
         [&](TLinhas &l) { trocarCodigo(l[10], 0, QStringLiteral("20240716"), 2); }, 457, 11},
        {"reservado do 10 com informação após os dígitos", [](TLinhas &l) { Por(l[1], 289, QStringLiteral("X")); }, 9,
         2},
        {"zeros do 10 com informação", [](TLinhas &l) { Por(l[1], 20, QStringLiteral("5")); }, 13, 2},
        {"identificação do arquivo em zeros", [](TLinhas &l) { Por(l[0], 341, Num(0, 30)); }, 451, 1},
        {"tipo de remessa 2", [](TLinhas &l) { Por(l[0], 54, QStringLiteral("2")); }, 131, 1},
        {"data de recolhimento em zeros", [](TLinhas &l) { Por(l[0], 305, Num(0, 8)); }, 62, 1},
        {"data de recolhimento impossível", [](TLinhas &l) { Por(l[0], 305, QStringLiteral("31022024")); }, 63, 1},
        {"pensão em valor com percentual", [](TLinhas &l) { Por(l[2], 211, QStringLiteral("00500")); }, 335, 3},
        {"ocupação inexistente", [](TLinhas &l) { Por(l[2], 172, QStringLiteral("999999")); }, 337, 3},
        {"nome do trabalhador com dígito", [](TLinhas &l) { Por(l[7], 54, QStringLiteral("JOSE 2 SILVA")); }, 93, 8},
        {"aviso indenizado sem valor", [](TLinhas &l) { Por(l[11], 316, Num(0, 15)); }, 391, 12},
        {"FPAS inexistente", [](TLinhas &l) { Por(l[10], 207, QStringLiteral("999")); }, 244, 11},
        {"e-mail do responsável com duas arrobas", [](TLinhas &l) { Por(l[0], 238, QStringLiteral("RH@@X.COM")); }, 65,
         1},
        {"sequência com letra", [](TLinhas &l) { Por(l[6], 495, QStringLiteral("00000A")); }, 11, 7},
    };
    for (const TCaso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        // Findings stay in the table between cases, so each case deletes them first; the lines are
        // rebuilt from the builder so one case's edits never reach the next.
        Executar(QStringLiteral("DELETE FROM SFGTBG18_INCONSISTENCIA_ARQUIVO"));
        TArqGuia arquivo;
        arquivo.Linhas = TConstrutorGuia::Padrao().Linhas();
        caso.quebrar(arquivo.Linhas);
        EXPECT_FALSE(arquivo.Validar());
        EXPECT_FALSE(arquivo.Valido());
        const QVector<TAchado> achados = Achados();
        // The expected code must be present at the expected line; other findings the same defect
        // sets off do not fail the case.
        const bool encontrado = std::any_of(achados.begin(), achados.end(), [&](const TAchado &a) {
            return a.codigo == caso.codigo && a.linha == caso.linha;
        });
        EXPECT_TRUE(encontrado) << "esperado " << caso.codigo << " na linha " << caso.linha << ", registrado:\n"
                                << Descrever(achados);
    }
}

// The record 10 of a written file carries the block check digits at 285-288.
TEST_F(ArquivoGuia, DigitosDaLinhaDigitavelNoRegistroDaEmpresaNaoSaoReservado)
{
    TArqGuia arquivo;
    arquivo.Linhas = TConstrutorGuia::Padrao().Linhas();
    // mid(284, 4) is positions 285-288 of the first record 10; a written file fills them, and it
    // must still validate with them filled.
    ASSERT_FALSE(arquivo.Linhas[1].mid(284, 4).trimmed().isEmpty());
    EXPECT_TRUE(arquivo.Validar()) << Descrever(Achados());
}

// The bank's answers may leave the block check digits blank; this program's files may not, and
// letters there are refused in every kind.
TEST_F(ArquivoGuia, DigitosDaLinhaDigitavelEmBrancoSoNasRespostasDoBanco)
{
    struct TCaso {
        int tipo;
        const char *digitos;
        bool recusado;
    };
    for (const TCaso &caso :
         {TCaso{3, "    ", true}, TCaso{4, "    ", false}, TCaso{5, "    ", false}, TCaso{5, "12A4", true}}) {
        SCOPED_TRACE(QStringLiteral("%1 '%2'").arg(caso.tipo).arg(QLatin1String(caso.digitos)).toStdString());
        Executar(QStringLiteral("DELETE FROM SFGTBG18_INCONSISTENCIA_ARQUIVO"));
        TArqGuia arquivo;
        // Only TipoGuia and the four characters at 285-288 vary: blanks are expected refused under
        // type 3 alone, a letter under type 5 as well.
        arquivo.TipoGuia = caso.tipo;
        arquivo.Linhas = TConstrutorGuia::Padrao().Linhas();
        Por(arquivo.Linhas[1], 285, QLatin1String(caso.digitos));
        // Only the field check runs here, not the full Validar.
        arquivo.ValidarCampos();
        const QVector<TAchado> achados = Achados();
        const bool recusado = std::any_of(achados.begin(), achados.end(),
                                          [](const TAchado &a) { return a.codigo == 11 && a.linha == 2; });
        EXPECT_EQ(recusado, caso.recusado) << Descrever(achados);
    }
}

// The amounts of an employer's records 42 are all read at its record 80; without one, its barcode's
// amount is checked when the next employer or the trailer starts.
TEST_F(ArquivoGuia, ValorDoCodigoDeBarrasConferidoSemOTotalizadorDaEmpresa)
{
    struct TCaso {
        const char *nome;
        int indice10;
        int indice80;
    };
    for (const TCaso &caso : {TCaso{"primeira empresa", 1, 9}, TCaso{"última empresa", 10, 13}}) {
        SCOPED_TRACE(caso.nome);
        Executar(QStringLiteral("DELETE FROM SFGTBG18_INCONSISTENCIA_ARQUIVO"));
        TArqGuia arquivo;
        arquivo.Linhas = TConstrutorGuia::Padrao().Linhas();
        // A reference, so TrocarCodigo edits the line held in arquivo.Linhas.
        QString &registro10 = arquivo.Linhas[caso.indice10];
        // Barcode amount one cent above the record's own, date kept from mid(235, 8).
        TConstrutorGuia::TrocarCodigo(
            registro10,
            TConstrutorGuia::CodigoBarras(registro10.mid(220, 11).toLongLong() + 1, registro10.mid(235, 8), 7));
        // With the record 80 gone, the amount can only be compared when the next record 10 (first
        // case) or the trailer (last case) arrives.
        arquivo.Linhas.removeAt(caso.indice80);
        EXPECT_FALSE(arquivo.ValidarCampos());
        const QVector<TAchado> achados = Achados();
        const bool encontrado = std::any_of(achados.begin(), achados.end(), [&](const TAchado &a) {
            return a.codigo == 458 && a.linha == caso.indice10 + 1;
        });
        EXPECT_TRUE(encontrado) << Descrever(achados);
    }
}

// What this program checks of its own files beyond the bank's rules (the barcode against its
// digits, the header's date and the employer's amounts; a record 80 closing every employer) does
// not refuse the bank's answer.
TEST_F(ArquivoGuia, ConferenciasDoProprioArquivoNaoRecusamARespostaDoBanco)
{
    const auto estragar = [](QStringList &l) {
        QString codigo = l[1].mid(216, 44);
        // Bumps barcode character 5, wrapping '9' to '0', so the barcode no longer agrees with its
        // typed-line digits.
        codigo[5] = codigo[5] == u'9' ? u'0' : QChar(codigo[5].unicode() + 1);
        TConstrutorGuia::TrocarCodigo(l[1], codigo);
        l.removeAt(9); // the first employer's record 80: its record 10 follows its last record 42
    };
    for (const int tipo : {3, 5}) {
        SCOPED_TRACE(tipo);
        Executar(QStringLiteral("DELETE FROM SFGTBG18_INCONSISTENCIA_ARQUIVO"));
        TArqGuia arquivo;
        arquivo.TipoGuia = tipo;
        arquivo.Linhas = TConstrutorGuia::Padrao().Linhas();
        estragar(arquivo.Linhas);
        arquivo.Validar();
        // Only the codes of this program's own checks are gathered; other codes the broken file
        // produces are ignored.
        QList<int> codigos;
        for (const TAchado &a : Achados())
            if (QList<int>{135, 241, 242, 457, 458}.contains(a.codigo))
                codigos << a.codigo;
        // Type 3 must record at least one of them, type 5 none.
        if (tipo == 3)
            EXPECT_FALSE(codigos.isEmpty()) << Descrever(Achados());
        else
            EXPECT_TRUE(codigos.isEmpty()) << Descrever(Achados());
    }
}

TEST_F(ArquivoGuia, RegistrosPreenchemAsGuias)
{
    const QStringList linhas = TConstrutorGuia::Padrao().Linhas();
    TArqGuia arquivo;
    // One TRegistroGuia is reused for the four reads; each LerRegistro call refills it from the
    // given line with the given line number.
    TRegistroGuia registro;

    ASSERT_TRUE(arquivo.LerRegistro(linhas[0], registro, 1));
    EXPECT_EQ(registro.Tipo, 0);
    // The header carries the file identifier at 341, 30 characters, the same field the
    // "identificação do arquivo em zeros" case zeroes.
    EXPECT_EQ(registro.Campo(341, 30), Identificador);
    TResponsavel responsavel;
    arquivo.PreencherResponsavel(registro, responsavel);
    EXPECT_EQ(responsavel.NumeroInscricao(), CnpjResponsavel);
    EXPECT_EQ(responsavel.RazaoSocial, QStringLiteral("ESCRITORIO CONTABIL GAMA"));

    ASSERT_TRUE(arquivo.LerRegistro(linhas[1], registro, 2));
    TGuiaEmpresa guiaEmpresa;
    arquivo.PreencherGuiaEmpresa(registro, guiaEmpresa);
    // The record keeps the 48-character typed line derived from the 44-digit barcode, not the
    // barcode itself.
    EXPECT_EQ(guiaEmpresa.CodigoBarras,
              TUtilitarios::LinhaDigitavel(TConstrutorGuia::CodigoBarras(TConstrutorGuia::Padrao().empresas[0])));
    EXPECT_EQ(guiaEmpresa.CodigoBarras.size(), 48);
    EXPECT_EQ(Datas::ParaQDate(guiaEmpresa.DataRecolhimento), QDate(2024, 7, 15));
    EXPECT_EQ(guiaEmpresa.Empresa().NumeroInscricao(), CnpjPrimeira);
    EXPECT_EQ(guiaEmpresa.Empresa().CNAE, QStringLiteral("6201501"));
    EXPECT_EQ(guiaEmpresa.Empresa().Endereco().CEP, QStringLiteral("01310100"));

    ASSERT_TRUE(arquivo.LerRegistro(linhas[2], registro, 3));
    TGuiaTrabalhador guia;
    arquivo.PreencherGuiaTrabalhador(registro, guia);
    EXPECT_EQ(guia.Vinculo().PIS, PisB);
    EXPECT_EQ(guia.Vinculo().Inscricao, CnpjPrimeira);
    EXPECT_EQ(Datas::ParaQDate(guia.Vinculo().DataAdmissao), QDate(2010, 3, 1));
    EXPECT_EQ(guia.Trabalhador().Nome, QStringLiteral("JOSE DA SILVA"));
    EXPECT_EQ(guia.Trabalhador().CPF, QStringLiteral("52998224725"));
    EXPECT_TRUE(guia.Vinculo().Banco.isEmpty()); // zeros: no account informed
    // Amounts are doubles in reais; multiplying by 100 and rounding compares them as integer
    // cents, e.g. 1234.57 gives 123457.
    EXPECT_EQ(qRound64(guia.Rescisao().RemuneracaoRescisao * 100), 123457);
    EXPECT_EQ(qRound64(guia.Rescisao().SaldoRescisorio * 100), 1000029);

    ASSERT_TRUE(arquivo.LerRegistro(linhas[3], registro, 4));
    arquivo.PreencherValores(registro, guia);
    const TVinculoArquivo esperado = TConstrutorGuia::Padrao().empresas[0].vinculos[0];
    // TotalValores accumulates the record 42's amounts; the sum of all the builder's cent values
    // must equal it, and values 0 and 19 land in the deposit and the fine contribution.
    qint64 total = 0;
    for (const qint64 v : esperado.valores)
        total += v;
    EXPECT_EQ(qRound64(arquivo.TotalValores * 100), total);
    EXPECT_EQ(qRound64(guia.Rescisao().ParcelaAnteriorRescisao.Deposito * 100), esperado.valores[0]);
    EXPECT_EQ(qRound64(guia.Rescisao().ParcelaMultaRescisoria.MultaContribuicao * 100), esperado.valores[19]);
}

TEST_F(ArquivoGuia, LinhaDeTamanhoErradoNaoEhLida)
{
    TArqGuia arquivo;
    TRegistroGuia registro;
    QString linha = TConstrutorGuia::Padrao().Linhas()[0];
    // Three blanks beyond position 500 are still read.
    EXPECT_TRUE(arquivo.LerRegistro(linha + QStringLiteral("   "), registro, 1)); // trailing blanks
    // Chopping 10 leaves 490 characters; the read fails and records exactly one finding, 410, at
    // the line number passed (7).
    linha.chop(10);
    EXPECT_FALSE(arquivo.LerRegistro(linha, registro, 7));
    ASSERT_EQ(Achados().size(), 1);
    EXPECT_EQ(Achados()[0].codigo, 410);
    EXPECT_EQ(Achados()[0].linha, 7);
}

} // namespace
