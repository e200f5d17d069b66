// The container library against the standard library: appending to a vector,
// and writing then reading back a binary buffer field by field.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "brevix/utlbuffer.h"
#include "brevix/utlvector.h"

namespace {
void BM_CUtlVectorAppend(benchmark::State &state)
{
	const int n = static_cast<int>(state.range(0));
	for (auto _ : state)
	{
		CUtlVector<int> v;
		for (int i = 0; i < n; ++i)
			v.AddToTail(i);
		benchmark::DoNotOptimize(v.Base());
		benchmark::ClobberMemory();
	}
	state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_CUtlVectorAppend)->Arg(64)->Arg(4096)->Arg(1 << 18);

void BM_StdVectorAppend(benchmark::State &state)
{
	const int n = static_cast<int>(state.range(0));
	for (auto _ : state)
	{
		std::vector<int> v;
		for (int i = 0; i < n; ++i)
			v.push_back(i);
		benchmark::DoNotOptimize(v.data());
		benchmark::ClobberMemory();
	}
	state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_StdVectorAppend)->Arg(64)->Arg(4096)->Arg(1 << 18);

// Puts n ints into a binary buffer, then gets them back.
void BM_CUtlBufferPutGetInt(benchmark::State &state)
{
	const int n = static_cast<int>(state.range(0));
	CUtlBuffer buf(0, n * static_cast<int>(sizeof(int)), 0);
	for (auto _ : state)
	{
		buf.Clear();
		for (int i = 0; i < n; ++i)
			buf.PutInt(i);
		// Unsigned: the sum of 2^18 values wraps, which a signed sum may not.
		unsigned sum = 0;
		for (int i = 0; i < n; ++i)
			sum += static_cast<unsigned>(buf.GetInt());
		benchmark::DoNotOptimize(sum);
	}
	state.SetItemsProcessed(state.iterations() * n);
	state.SetBytesProcessed(state.iterations() * n * static_cast<int64_t>(sizeof(int)) * 2);
}
BENCHMARK(BM_CUtlBufferPutGetInt)->Arg(64)->Arg(4096)->Arg(1 << 18);

// The same traffic as plain memcpy calls into and out of a byte array.
void BM_MemcpyPutGetInt(benchmark::State &state)
{
	const int n = static_cast<int>(state.range(0));
	std::vector<unsigned char> bytes(static_cast<size_t>(n) * sizeof(int));
	for (auto _ : state)
	{
		unsigned char *pPut = bytes.data();
		for (int i = 0; i < n; ++i, pPut += sizeof(int))
			memcpy(pPut, &i, sizeof(int));
		benchmark::ClobberMemory();
		const unsigned char *pGet = bytes.data();
		unsigned sum = 0;
		for (int i = 0; i < n; ++i, pGet += sizeof(int))
		{
			int v;
			memcpy(&v, pGet, sizeof(int));
			sum += static_cast<unsigned>(v);
		}
		benchmark::DoNotOptimize(sum);
	}
	state.SetItemsProcessed(state.iterations() * n);
	state.SetBytesProcessed(state.iterations() * n * static_cast<int64_t>(sizeof(int)) * 2);
}
BENCHMARK(BM_MemcpyPutGetInt)->Arg(64)->Arg(4096)->Arg(1 << 18);

// Whole blocks: Put and Get of 4 KiB at a time against two memcpy calls.
void BM_CUtlBufferPutGetBlock(benchmark::State &state)
{
	const int nBlocks = static_cast<int>(state.range(0));
	std::vector<unsigned char> block(4096, 0x5A);
	std::vector<unsigned char> out(4096);
	CUtlBuffer buf(0, nBlocks * 4096, 0);
	for (auto _ : state)
	{
		buf.Clear();
		for (int i = 0; i < nBlocks; ++i)
			buf.Put(block.data(), 4096);
		for (int i = 0; i < nBlocks; ++i)
			buf.Get(out.data(), 4096);
		benchmark::DoNotOptimize(out.data());
		benchmark::ClobberMemory();
	}
	state.SetBytesProcessed(state.iterations() * nBlocks * int64_t(4096) * 2);
}
BENCHMARK(BM_CUtlBufferPutGetBlock)->Arg(16);

void BM_MemcpyPutGetBlock(benchmark::State &state)
{
	const int nBlocks = static_cast<int>(state.range(0));
	std::vector<unsigned char> block(4096, 0x5A);
	std::vector<unsigned char> out(4096);
	std::vector<unsigned char> bytes(static_cast<size_t>(nBlocks) * 4096);
	for (auto _ : state)
	{
		for (int i = 0; i < nBlocks; ++i)
			memcpy(bytes.data() + i * 4096, block.data(), 4096);
		benchmark::ClobberMemory();
		for (int i = 0; i < nBlocks; ++i)
			memcpy(out.data(), bytes.data() + i * 4096, 4096);
		benchmark::DoNotOptimize(out.data());
		benchmark::ClobberMemory();
	}
	state.SetBytesProcessed(state.iterations() * nBlocks * int64_t(4096) * 2);
}
BENCHMARK(BM_MemcpyPutGetBlock)->Arg(16);
}  // namespace

BENCHMARK_MAIN();
