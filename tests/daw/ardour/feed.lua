ardour {
	["type"]    = "dsp",
	name        = "Tarvok Test Feed",
	category    = "Utility",
	license     = "MIT",
	author      = "Quelmora",
	description = [[Plays the stereo samples its host script placed in its shared memory, once, then silence.]]
}

-- Shared memory: int 0 = samples played so far, int 1 = samples per channel,
-- ints 2 and 3 unused, then channel 0's samples and channel 1's as floats.
local header = 4

function dsp_ioconfig ()
	return { { audio_in = 2, audio_out = 2 } }
end

function dsp_init (rate)
	self:shmem ():allocate (header)
	self:shmem ():clear ()
end

function dsp_run (ins, outs, n_samples)
	local shmem = self:shmem ()
	local played = shmem:atomic_get_int (0)
	local length = shmem:atomic_get_int (1)
	for c = 1, #outs do
		local out = outs[c]:array ()
		-- Until the host script has placed the samples there is nothing to read, and an
		-- error here would make Ardour switch the processor off.
		local samples = length > 0 and shmem:to_float (header + (c - 1) * length):array ()
		for i = 1, n_samples do
			out[i] = (played + i <= length) and samples[played + i] or 0
		end
	end
	shmem:atomic_set_int (0, played + n_samples)
end
