#pragma once

// The console table of Google Benchmark, plus the mean seconds of one iteration of each
// benchmark over all its runs, which the programs compare in their ratio line.
#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

class TRelatorio : public benchmark::ConsoleReporter
{
public:
    using benchmark::ConsoleReporter::ConsoleReporter;

    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &run : runs) {
            if (run.run_type != Run::RT_Iteration || run.error_occurred || run.iterations <= 0)
                continue;
            TSoma &soma = m_somas[run.run_name.function_name];
            soma.segundos += run.real_accumulated_time;
            soma.iteracoes += static_cast<double>(run.iterations);
        }
        benchmark::ConsoleReporter::ReportRuns(runs);
    }

    // Mean seconds of one iteration; negative when the benchmark did not run.
    double Media(const char *nome) const
    {
        const auto it = m_somas.find(nome);
        return it == m_somas.end() || it->second.iteracoes <= 0 ? -1 : it->second.segundos / it->second.iteracoes;
    }

private:
    struct TSoma {
        double segundos = 0;
        double iteracoes = 0;
    };
    std::map<std::string, TSoma> m_somas;
};
