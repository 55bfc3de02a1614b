// The balance request: what can be requested, the file written and read back from its envelope
// field by field, the registry rows it leaves, and the requests that must leave nothing.
#include "ApoioSelagem.h"
#include "ApoioSolicitacao.h"

#include "unEnvelopadorZEV.h"
#include "unProtocolo.h"

#include <functional>

using namespace ApoioSolicitacao;
using U = TUtilitarios;

namespace
{

// Returns n spaces, which fill the layout's blank fields.
QString Brancos(int n)
{
    return QString(n, QLatin1Char(' '));
}

// Formats n as six zero-padded decimal digits, e.g. 7 becomes "000007"; every record ends with
// this sequence number.
QString Sequencia(int n)
{
    return QStringLiteral("%1").arg(n, 6, 10, QLatin1Char('0'));
}

// An employer record and a bond record as the layout places their fields.
QString LinhaEmpresa(int tipo, const char *inscricao, int sequencia)
{
    // Record type 1: the type digit, the 14-character registration, 10 blanks, a literal 1, 34
    // blanks and the sequence, 1+1+14+10+1+34+6 = 67 characters, which puts the sequence at
    // positions 61 to 66. The registration has to be passed already at 14 characters, as the
    // padded CEI at the call sites is.
    return QLatin1Char('1') + QString::number(tipo) + QLatin1String(inscricao) + Brancos(10) + QLatin1Char('1') +
           Brancos(34) + Sequencia(sequencia);
}
// Record type 2 of 1+1+14+11+2+8+24+6 = 67 characters. The PIS fills its 11 positions only when
// the number has 11 digits, the category comes as two characters and the admission date as
// ddMMyyyy.
QString LinhaVinculo(int tipo, const char *inscricao, qint64 pis, const char *categoria, const char *admissao,
                     int sequencia)
{
    return QLatin1Char('2') + QString::number(tipo) + QLatin1String(inscricao) + QString::number(pis) +
           QLatin1String(categoria) + QLatin1String(admissao) + Brancos(24) + Sequencia(sequencia);
}
// Record type 9: the employer count in six digits, 54 blanks and the sequence, again 67
// characters.
QString LinhaTrailer(int empresas, int sequencia)
{
    return QLatin1Char('9') + Sequencia(empresas) + Brancos(54) + Sequencia(sequencia);
}

// A listed bond as "tipo inscricao pis categoria admissao nome | razao estado".
QString Descrever(const TItemSolicitacao &i)
{
    // Each single-value arg replaces the lowest marker still left, so the three-string call fills
    // %5, %6 and %7 and the last call puts Estado in %8.
    return QStringLiteral("%1 %2 %3 %4 %5 %6 | %7 %8")
        .arg(i.TipoInscricao)
        .arg(i.Inscricao)
        .arg(i.PIS)
        .arg(i.Categoria)
        .arg(U::DataParaTexto(i.Admissao), i.NomeEmpregado, i.RazaoSocial)
        .arg(i.Estado);
}

// Fixture helpers that list the requestable bonds and run a generation aimed at the fixture's
// Destino().
class SolicitacaoSaldo : public TTesteSolicitacao
{
protected:
    // Uses EXPECT rather than ASSERT, so a failed listing is reported and the test still gets back
    // whatever list came out, possibly an empty one.
    QList<TItemSolicitacao> Solicitaveis()
    {
        TSolicitacaoSaldoRecisorio s;
        QList<TItemSolicitacao> itens;
        EXPECT_TRUE(s.ListarSolicitaveis(itens)) << s.Mensagem.toStdString();
        return itens;
    }
    // Destino has to be set before Gerar, which writes there; Gerar's result is passed back
    // unchanged.
    bool Gerar(TSolicitacaoSaldoRecisorio &s, const QList<TItemSolicitacao> &itens)
    {
        s.Destino = Destino();
        return s.Gerar(itens);
    }
};

TEST_F(SolicitacaoSaldo, ListaOsVinculosDeCadaEmpresaPorRazaoSocialENome)
{
    // The expected order is by company name, then by employee name, and the CEI shows unpadded as
    // 101234567899.
    QStringList descritos;
    for (const TItemSolicitacao &i : Solicitaveis())
        descritos << Descrever(i);
    // The responsible party and the employer without bonds offer nothing; a closed bond is listed.
    EXPECT_EQ(descritos, (QStringList{
                             "1 12345678000195 12345678919 1 02/06/2015 JOSE DA SILVA | BETA COMERCIO 0",
                             "2 101234567899 24999999998 7 31/01/2020 CARLOS SOUZA | OBRA GAMA 0",
                             "1 11222333000181 10000000016 4 20/11/2012 ANA LIMA | PADARIA ALFA 2",
                             "1 11222333000181 12345678919 1 01/03/2010 JOSE DA SILVA | PADARIA ALFA 0",
                         }));

    // With every rescission row removed, no bond can be requested: the listing fails with 0088 and
    // returns nothing.
    Executar(QStringLiteral("DELETE FROM SFGTBG06_INFORMACAO_RESCISAO"));
    TSolicitacaoSaldoRecisorio s;
    QList<TItemSolicitacao> itens;
    EXPECT_FALSE(s.ListarSolicitaveis(itens)) << "a bond without rescission data is not requested";
    EXPECT_EQ(s.Mensagem, QStringLiteral("0088"));
    EXPECT_TRUE(itens.isEmpty());
}

TEST_F(SolicitacaoSaldo, ArquivoSeladoComCadaCampoEmSuaPosicaoERegistrado)
{
    TSolicitacaoSaldoRecisorio s;
    // From the full list come 3 employers and 4 bonds, so the file holds a header, 3 employer
    // records, 4 bond records and a trailer.
    ASSERT_TRUE(Gerar(s, Solicitaveis())) << s.Mensagem.toStdString();
    EXPECT_EQ(s.QuantidadeEmpresas, 3);
    EXPECT_EQ(s.QuantidadeVinculos, 4);
    EXPECT_EQ(s.NomeArquivo, Destino());
    const QString id = s.Identificador;
    ASSERT_TRUE(TProtocolo::IdentificadorValido(id)) << id.toStdString();
    // Nothing but the sealed file is left beside it.
    EXPECT_EQ(ArquivosDaSaida(), QStringList{TSolicitacaoSaldoRecisorio::NomeProposto()});

    const QStringList linhas = LinhasSeladas(Destino(), id);
    // 9 = 1 header + 3 + 4 + 1 trailer; each line has to be 67 characters long and carry its own
    // 1-based sequence at positions 61 to 66.
    ASSERT_EQ(linhas.size(), 9);
    for (int i = 0; i < linhas.size(); ++i) {
        EXPECT_EQ(linhas[i].size(), TSolicitacaoSaldoRecisorio::TamanhoLinha) << "linha " << i + 1;
        EXPECT_EQ(linhas[i].mid(61, 6).toInt(), i + 1) << "linha " << i + 1;
    }

    // The header: the responsible party, the generation date, the identifier of its first 31
    // positions.
    const QString geracao = Linhas(QStringLiteral("SELECT CAST(DT_GERACAO_ARQUIVO AS DATE) FROM SFGTBG13_ARQUIVO"))
                                .value(0)
                                .remove(QLatin1Char('/'));
    // Header widths: "0", type 1 and the 14-digit registration make 16, the ddMMyyyy date 8 and
    // "ICP   1" 7, reaching 31; then come the 30-character identifier and sequence 000001, 67 in
    // all. The date comes from DT_GERACAO_ARQUIVO with its slashes removed.
    EXPECT_EQ(linhas[0],
              QStringLiteral("0198765432000198") + geracao + QStringLiteral("ICP   1") + id + QStringLiteral("000001"));
    // The identifier's last 13 characters are the character sum of the header's first 31
    // positions, zero-padded to 13 digits.
    EXPECT_EQ(id.right(13), QStringLiteral("%1").arg(U::SomaCaracteres(linhas[0].left(31)), 13, 10, QLatin1Char('0')));
    // Turns ddMMyyyy into yyyyMMdd: right(4) is the year, mid(2,2) the month and left(2) the day.
    EXPECT_EQ(id.left(8), geracao.right(4) + geracao.mid(2, 2) + geracao.left(2))
        << "the identifier starts with the date";

    // Each employer before its bonds; the CEI and the worker with two bonds in their places.
    const QStringList esperadas = {
        LinhaEmpresa(1, "12345678000195", 2),
        LinhaVinculo(1, "12345678000195", PisA, "01", "02062015", 3),
        LinhaEmpresa(2, "00101234567899", 4),
        LinhaVinculo(2, "00101234567899", PisC, "07", "31012020", 5),
        LinhaEmpresa(1, "11222333000181", 6),
        LinhaVinculo(1, "11222333000181", PisB, "04", "20112012", 7),
        LinhaVinculo(1, "11222333000181", PisA, "01", "01032010", 8),
        LinhaTrailer(3, 9),
    };
    // Employers follow the listing order rather than registration order, and the CEI 101234567899
    // is left-padded with zeros to 14 characters.
    EXPECT_EQ(linhas.mid(1), esperadas);

    // On disk: Windows-1252 lines ended by CR LF, inside a seal that carries the request's pairs.
    TEnvelopadorZEV envelopador;
    // Reads the envelope's description without opening it, to check its single component and its
    // property pairs.
    envelopador.Caminho = Destino();
    TDescricaoEnvelope descricao;
    ASSERT_TRUE(envelopador.Descrever(descricao)) << envelopador.Motivo().toStdString();
    ASSERT_EQ(descricao.componentes.size(), 1);
    EXPECT_EQ(descricao.componentes[0].nome, TSolicitacaoSaldoRecisorio::NomeComponente());
    // Each of the 9 lines is 67 bytes plus CR LF, 621 bytes, which holds only if every character
    // takes one byte.
    EXPECT_EQ(descricao.componentes[0].tamanho, 9 * (67 + 2));
    QStringList propriedades;
    for (const auto &p : descricao.propriedades)
        propriedades << p.nome + QLatin1Char('=') + p.valor;
    // Business fields are the property names carrying this prefix; tparquivo 7 matches NU_ARQUIVO
    // in the registry, and nra is the identifier.
    const QString campo = QLatin1String(PrefixoCampoNegocio);
    for (const QString &esperada :
         {QLatin1String(PropriedadeArquivoConteudo) + QStringLiteral("=SolicitacaoIS.KD"),
          campo + QStringLiteral("tparquivo=7"), campo + QStringLiteral("tpresponsavel=1"),
          campo + QStringLiteral("inscresponsavel=98765432000198"),
          campo + QStringLiteral("nomeresponsavel=ESCRITORIO CONTABIL"), campo + QStringLiteral("nra=") + id})
        EXPECT_TRUE(propriedades.contains(esperada))
            << esperada.toStdString() << " in " << propriedades.join(QLatin1Char(' ')).toStdString();
    QTemporaryDir aberto;
    // Opening the seal with the identifier yields the raw component, which is checked for 9 CR LF
    // endings with the trailer's sequence last.
    ASSERT_TRUE(ExtrairDoEnvelope(Destino(), id, TSolicitacaoSaldoRecisorio::NomeComponente(), aberto.path()));
    QFile conteudo(QDir(aberto.path()).filePath(TSolicitacaoSaldoRecisorio::NomeComponente()));
    ASSERT_TRUE(conteudo.open(QIODevice::ReadOnly));
    const QByteArray bytes = conteudo.readAll();
    EXPECT_EQ(bytes.count("\r\n"), 9);
    EXPECT_TRUE(bytes.endsWith("000009\r\n"));

    // The registry: the file under its identifier, its employers with their names, its bonds.
    EXPECT_EQ(Linhas(QStringLiteral("SELECT NU_IDENTIFICADOR_ARQUIVO, NU_ARQUIVO, NM_ARQUIVO, CO_PROTOCOLO FROM "
                                    "SFGTBG13_ARQUIVO")),
              QStringList{id + QStringLiteral("|7|") + Destino() + QLatin1Char('|')});
    // The registry keeps one row per employer with its company name and the CEI unpadded, sorted
    // here by type and registration.
    EXPECT_EQ(Linhas(QStringLiteral("SELECT NU_IDENTIFICADOR_ARQUIVO, NU_TIPO_INSCRICAO_ENVIO, NU_INSCRICAO_ENVIO, "
                                    "NO_RAZAO_SOCIAL FROM SFGTBG15_ENVIO_EMPRESA ORDER BY 2, 3")),
              (QStringList{id + QStringLiteral("|1|11222333000181|PADARIA ALFA"),
                           id + QStringLiteral("|1|12345678000195|BETA COMERCIO"),
                           id + QStringLiteral("|2|101234567899|OBRA GAMA")}));
    // Bonds are filtered by identifier; the same PIS under two employers gives two rows, with
    // dates as dd/MM/yyyy.
    EXPECT_EQ(Linhas(QStringLiteral("SELECT NU_TIPO_INSCRICAO_ENVIO, NU_INSCRICAO_ENVIO, NU_PIS_ENVIO, "
                                    "NU_CATEGORIA_ENVIO, DT_ADMISSAO_ENVIO, NO_EMPREGADO FROM SFGTBG16_ENVIO_EMPREGADO "
                                    "WHERE NU_IDENTIFICADOR_ARQUIVO = '%1' ORDER BY 1, 2, 3")
                         .arg(id)),
              (QStringList{"1|11222333000181|10000000016|4|20/11/2012|ANA LIMA",
                           "1|11222333000181|12345678919|1|01/03/2010|JOSE DA SILVA",
                           "1|12345678000195|12345678919|1|02/06/2015|JOSE DA SILVA",
                           "2|101234567899|24999999998|7|31/01/2020|CARLOS SOUZA"}));
}

TEST_F(SolicitacaoSaldo, EmpresaEmPartesOuVinculoRepetidoSaemUmaVez)
{
    // The bonds of one employer given apart, and one of them twice: the file cannot carry an
    // employer record twice nor the registry a bond twice.
    const QList<TItemSolicitacao> todos = Solicitaveis();
    ASSERT_EQ(todos.size(), 4);
    // Request order: Ana Lima at Padaria Alfa, Jose at Beta, Jose at Padaria Alfa and Ana Lima
    // again, so one employer's bonds are split apart and one bond is given twice.
    const QList<TItemSolicitacao> pedidos = {todos[2], todos[0], todos[3], todos[2]};
    TSolicitacaoSaldoRecisorio s;
    ASSERT_TRUE(Gerar(s, pedidos)) << s.Mensagem.toStdString();
    // The repeated bond drops out, leaving 2 employers and 3 bonds.
    EXPECT_EQ(s.QuantidadeEmpresas, 2);
    EXPECT_EQ(s.QuantidadeVinculos, 3);
    const QStringList linhas = LinhasSeladas(Destino(), s.Identificador);
    ASSERT_FALSE(linhas.isEmpty());
    // Padaria Alfa comes first because the first bond requested belongs to it, and both of its
    // bonds sit together under one employer record; the trailer counts 2 at sequence 7.
    EXPECT_EQ(linhas.mid(1), (QStringList{
                                 LinhaEmpresa(1, "11222333000181", 2),
                                 LinhaVinculo(1, "11222333000181", PisB, "04", "20112012", 3),
                                 LinhaVinculo(1, "11222333000181", PisA, "01", "01032010", 4),
                                 LinhaEmpresa(1, "12345678000195", 5),
                                 LinhaVinculo(1, "12345678000195", PisA, "01", "02062015", 6),
                                 LinhaTrailer(2, 7),
                             }));
    // The registry counts employers and bonds, not requested items.
    EXPECT_EQ(Contar(QStringLiteral("SFGTBG15_ENVIO_EMPRESA")), 2);
    EXPECT_EQ(Contar(QStringLiteral("SFGTBG16_ENVIO_EMPREGADO")), 3);
}

// ------------------------------------------------------------------------------ requests that leave nothing

struct TCasoFalha {
    // Name shown through SCOPED_TRACE for the case.
    const char *nome;
    // Runs after Destino is set and the items are listed, just before Gerar, to spoil one thing.
    std::function<void(TSolicitacaoSaldoRecisorio &, QList<TItemSolicitacao> &)> preparar;
    const char *codigo; // "" when the user gave up
};

TEST_F(SolicitacaoSaldo, FalhaNaoDeixaLinhaNoRegistroNemArquivo)
{
    // Declared outside the loop so it outlives it: the first case installs it by address, and
    // later rounds put the default back.
    TSelagemQueFalha selagemQueFalha;
    using TItens = QList<TItemSolicitacao>;
    // 0377 comes from a category of 123, which needs three characters where the field holds two;
    // 0144 comes from a 101-character company name on the second item, which fails at the second
    // employer, so nothing written for the first may remain.
    const std::vector<TCasoFalha> casos = {
        {"a selagem falha", [&](TSolicitacaoSaldoRecisorio &, TItens &) { InstalarSelagem(&selagemQueFalha); }, "0491"},
        {"sem a biblioteca de lacre",
         [&](TSolicitacaoSaldoRecisorio &, TItens &) { QFile::remove(Pasta() + QStringLiteral("/libzevselo.so")); },
         "1147"},
        {"nenhuma selagem instalada", [](TSolicitacaoSaldoRecisorio &, TItens &) { InstalarSelagem(nullptr); }, "1147"},
        {"nada a solicitar", [](TSolicitacaoSaldoRecisorio &, TItens &itens) { itens.clear(); }, "0088"},
        {"categoria larga demais para o campo",
         [](TSolicitacaoSaldoRecisorio &, TItens &itens) { itens.last().Categoria = 123; }, "0377"},
        {"a base recusa a segunda empresa",
         [](TSolicitacaoSaldoRecisorio &, TItens &itens) { itens[1].RazaoSocial = QString(101, QLatin1Char('X')); },
         "0144"},
        {"o usuário desiste de escolher o arquivo", [](TSolicitacaoSaldoRecisorio &s, TItens &) { s.Destino.clear(); },
         ""},
    };
    for (const TCasoFalha &caso : casos) {
        SCOPED_TRACE(caso.nome);
        // A file of the same name from before stays as it was.
        {
            // Writes ANTERIOR into the destination first, to show that a failed run neither
            // replaces nor deletes a file already there.
            QFile anterior(Destino());
            ASSERT_TRUE(anterior.open(QIODevice::WriteOnly | QIODevice::Truncate));
            anterior.write("ANTERIOR");
        }
        // Restores the sealing library and the default sealing in every round, since earlier cases
        // remove or replace them; QFile::copy does nothing when the library is still in place.
        QFile::copy(QStringLiteral(TORV_ZEVSELO), Pasta() + QStringLiteral("/libzevselo.so"));
        InstalarSelagem(&TSelagemEnvelope::Padrao());
        QList<TItemSolicitacao> itens = Solicitaveis();
        TSolicitacaoSaldoRecisorio s;
        s.Destino = Destino();
        caso.preparar(s, itens);

        // Every case has to fail with its own code, leave no identifier and no registry rows, and
        // keep only the old file with its old bytes.
        EXPECT_FALSE(s.Gerar(itens));
        EXPECT_EQ(s.Mensagem, QLatin1String(caso.codigo));
        EXPECT_TRUE(s.Identificador.isEmpty());
        EXPECT_EQ(LinhasDoRegistro(), 0);
        EXPECT_EQ(ArquivosDaSaida(), QStringList{TSolicitacaoSaldoRecisorio::NomeProposto()});
        QFile anterior(Destino());
        ASSERT_TRUE(anterior.open(QIODevice::ReadOnly));
        EXPECT_EQ(anterior.readAll(), QByteArray("ANTERIOR"));
    }
}

} // namespace
